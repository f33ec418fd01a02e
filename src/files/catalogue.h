// The disk catalogue of the Lit/Sauve menu: the *.TRA files of drive A, B
// or C in columns of the work area.
#pragma once

// Asks the drive, lists its trajectory files and waits for Esc. The window
// holds 69 names (13, then four columns of 14); more are shown page by
// page, any key turning the page and Esc ending. Returns with lastKey = Esc
// when Esc answered the drive question (the Lit/Sauve menu ends too), else
// with no key after the frame and the Lit/Sauve key bar are redrawn.
void showCatalogue();
