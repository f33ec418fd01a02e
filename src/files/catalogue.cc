#include "files/catalogue.h"

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/screen.h"
#include "screen/keys.h"
#include "screen/layout.h"

namespace {

constexpr int keyBarFiles = 8, keyBarCatalogue = 15;
constexpr int questionRow = 21;

// The listing window: screen columns 5-78, rows 5-18.
constexpr int windowLeft = 5, windowTop = 5, windowRight = 78, windowBottom = 18;
constexpr int windowRows = windowBottom - windowTop + 1;  // 14
constexpr int columnPitch = 15;                           // window columns 1, 16, 31, 46, 61
constexpr int namesPerPage = windowRows - 1 + 4 * windowRows;  // 13 + 4 x 14 = 69
// A longer host name is cut: it stops before the next column and never
// reaches the window's right edge, where the cursor would wrap and the
// bottom row scroll the whole listing up.
constexpr size_t longestShown = columnPitch - 2;

// Waits for A, B or C in either case, or Esc; returns the drive letter in
// capitals, or 0 for Esc.
char askDrive() {
  setNormalColours();
  writeAt(23, questionRow, "      Disque A,B ou C ?              ");
  for (;;) {
    readKeyCode();
    if (lastKeyIsEsc()) return 0;
    if (lastKey.extended) continue;  // F7 to F9 share the letters' codes
    const char c = char(lastKey.code);
    if (c >= 'a' && c <= 'c') return char(c - 'a' + 'A');
    if (c >= 'A' && c <= 'C') return c;
  }
}

std::vector<std::string> trajectoryFiles(char drive) {
  std::vector<std::string> names;
  DosSearch search;
  std::string name;
  for (int error = dosFindFirst(std::string(1, drive) + ":*.TRA", search, name); error == dosOk;
       error = dosFindNext(search, name))
    names.push_back(name);
  return names;
}

// Names first..first+68 in the columns of the window: the first column holds
// 13 names (rows 1-13), every further one 14, as the catalogue always has.
void showPage(const std::vector<std::string>& names, size_t first) {
  clearWindow();
  int n = 1, col = 1, row = 0;
  for (size_t i = first; i < names.size() && n <= namesPerPage; ++i, ++n) {
    const std::string shown = names[i].substr(0, longestShown);
    if (n % windowRows == 0) {
      gotoXY(columnPitch * col + 1, 1);
      row = 1;
      ++col;
    } else {
      gotoXY(columnPitch * (col - 1) + 1, row + 1);
      ++row;
    }
    writeText(shown);
  }
}

// Below the key bar while further pages follow; erased on the last page.
void showPageHint(bool more) {
  const std::string hint = " Autre touche │ Page suivante ";
  constexpr int hintColumns = 30;
  setWindow(1, 1, screenColumns, screenRows - 1);
  if (more) setReverseColours();
  else setNormalColours();
  writeAt(9, 22, more ? hint : std::string(hintColumns, ' '));
  setColours(15, 0);
  setWindow(windowLeft, windowTop, windowRight, windowBottom);
}

void waitForEsc() {
  do readKeyCode();
  while (!lastKeyIsEsc());
}

// The pages of the list; a key turns the page, Esc ends. The last page
// waits for Esc.
void listPages(const std::vector<std::string>& names) {
  for (size_t first = 0;; first += namesPerPage) {
    showPage(names, first);
    const bool more = first + namesPerPage < names.size();
    showPageHint(more);
    if (!more) return waitForEsc();
    readKeyCode();
    if (lastKeyIsEsc()) return;
  }
}

}  // namespace

void showCatalogue() {
  const char drive = askDrive();
  if (drive == 0) return;
  drawKeyBar(keyBarCatalogue);
  setReverseColours();
  writeAt(33, questionRow, std::string(1, drive) + " ");
  setWindow(windowLeft, windowTop, windowRight, windowBottom);
  gotoXY(1, 1);
  setColours(15, 0);
  const std::vector<std::string> names = trajectoryFiles(drive);
  if (names.empty()) {
    clearWindow();
    writeText("Pas de fichier *.TRA.");
    waitForEsc();
  } else {
    listPages(names);
  }
  setNormalColours();
  clearArea(workArea);
  drawScreenFrame();
  drawKeyBar(keyBarFiles);
  lastKey = KeyCode{};
}
