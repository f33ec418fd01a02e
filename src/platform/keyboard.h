// The emulated keyboard: a DOS character stream where an extended key is the
// character 0 followed by its BIOS scan code.
#pragma once
#include <cstdint>
#include <string>

// Waits for one character, blocking in the kernel (or from the key script).
// The screen is shown first. Traced as "key HH".
uint8_t readChar();

// True when a character is waiting; never blocks, never consumes.
bool keyPressed();

// The character readChar would return next, or -1 when none is waiting;
// never blocks, never consumes.
int peekChar();

// Blocks until a character is waiting, without reading it.
void waitForKey();

// Reads a line with echo at the cursor (Backspace edits, Enter ends; the
// Enter is not part of the result and the cursor goes to the next line).
std::string readLine(int maxLength = 255);

// Scan codes of the keys the program names.
namespace scan {
constexpr uint8_t f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65,
                  f8 = 66, f9 = 67, f10 = 68;
constexpr uint8_t shiftF1 = 84;
constexpr uint8_t home = 71, up = 72, pageUp = 73, left = 75, right = 77,
                  end = 79, down = 80, pageDown = 81, insert = 82, del = 83;
}  // namespace scan
