// The emulated 80 x 25 text screen: cells of one character and one DOS
// attribute, an active window, the cursor and its shape.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int screenColumns = 80;
constexpr int screenRows = 25;

// Attribute byte: bit 7 blink, bits 6-4 background 0-7, bits 3-0 foreground 0-15.
struct ScreenCell {
  char32_t ch = U' ';    // a Unicode code point
  uint8_t attr = 0x07;   // light grey on black
  bool operator==(const ScreenCell&) const = default;
};

// The whole screen state. Positions in the struct are absolute, 1-based.
struct TextScreen {
  ScreenCell cells[screenRows][screenColumns];
  uint8_t attr = 0x07;               // attribute of the next character written
  int winLeft = 1, winTop = 1;       // active window, inclusive
  int winRight = screenColumns, winBottom = screenRows;
  int cursorColumn = 1, cursorRow = 1;  // absolute position of the cursor
  uint8_t cursorStart = 6, cursorEnd = 7;  // scan lines, from the display controller
  uint8_t crtcIndex = 0;             // register selected at port 0x3B4/0x3D4
  uint64_t version = 0;              // bumped on every change, for the backends
};

TextScreen& textScreen();
void resetTextScreen();

// Colours as the DOS console sets them; a foreground above 15 blinks.
void setTextColour(int foreground);
void setTextBackground(int background);
void setTextAttribute(uint8_t attr);
uint8_t textAttribute();

// The active window; writes and positions are relative to it.
void setWindow(int left, int top, int right, int bottom);
void clearWindow();          // blanks in the current attribute, cursor to (1, 1)
void clearToEndOfLine();     // from the cursor to the window's right edge
void gotoXY(int column, int row);  // window-relative; ignored when outside
int cursorColumn();          // window-relative
int cursorRow();

// Writes text at the cursor. Bytes are UTF-8 where valid, code page 437
// otherwise; CR, LF, BS and BEL act as on the DOS console. Wraps at the
// window's right edge and scrolls the window at its bottom.
void writeText(std::string_view text);
void writeLine(std::string_view text);  // text, then CR LF
void writeCodePoint(char32_t ch);       // one character, no control handling

// Cursor shape from the display controller's start and end scan lines.
bool cursorVisible();

// UTF-8: the length of the valid sequence at text[i] (ASCII included) and its
// code point, or 0 when the bytes there are not UTF-8; and the encoding of a
// code point appended to `out`.
size_t decodeUtf8(std::string_view text, size_t i, char32_t& ch);
void appendUtf8(std::string& out, char32_t ch);

// Code page 437 <-> Unicode.
char32_t cp437ToUnicode(uint8_t byte);
int unicodeToCp437(char32_t ch);  // -1 when the character has no CP437 byte

// For tests and dumps: a row's 80 characters as UTF-8, and cell access.
std::string screenRowText(int row);   // row 1..25
std::string screenText(int column, int row, int length);
const ScreenCell& screenCell(int column, int row);
