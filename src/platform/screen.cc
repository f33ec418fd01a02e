// The emulated text screen: a cell grid, the active window and the cursor,
// written to as the DOS console does.
#include "platform/screen.h"

#include <cstdio>

#include "platform/internal.h"
#include "platform/speaker.h"

namespace {

// textScreen hands out a mutable reference to this, so code that changes it from outside, such as
// crtcWrite, must raise the version itself.
TextScreen screen;
bool plainEcho = false;      // copy text to standard output (display not open)
bool echoLineOpen = false;   // an echoed line has characters not yet ended

// Code page 437 as Unicode; the control bytes show as the PC's glyphs.
constexpr char32_t cp437[256] = {
    U' ',    U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶',    U'§',    U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// terminalShow and stopMachine compare versions to decide whether to draw or dump, so a change to
// the cells without this call could stay unseen.
void touch() { ++screen.version; }

// A control code point in a cell shows as its code page 437 glyph.
char32_t shownCharacter(char32_t ch) { return ch < 0x20 || ch == 0x7F ? cp437[ch] : ch; }

// Output is not flushed here; the open-line flag lets finishPlainEcho end the line later.
void echoCharacter(char32_t ch) {
  std::string text;
  appendUtf8(text, ch);
  std::fwrite(text.data(), 1, text.size(), stdout);
  echoLineOpen = true;
}

void echoLineEnd() {
  std::fputc('\n', stdout);
  std::fflush(stdout);
  echoLineOpen = false;
}

// Coordinates are absolute, 1-based and inclusive. Blanks take the current attribute, so clearing
// also paints the background. The version is left to the caller.
void blankRow(int row, int left, int right) {
  for (int c = left; c <= right; ++c) screen.cells[row - 1][c - 1] = ScreenCell{U' ', screen.attr};
}

// Moves the window's rows up by one and blanks its bottom row.
void scrollWindowUp() {
  // Going from the top down, each row is copied before it is overwritten. With r 1-based, cells[r]
  // is the row below r. A one-row window skips the loop and is only blanked.
  for (int r = screen.winTop; r < screen.winBottom; ++r)
    for (int c = screen.winLeft; c <= screen.winRight; ++c)
      screen.cells[r - 1][c - 1] = screen.cells[r][c - 1];
  blankRow(screen.winBottom, screen.winLeft, screen.winRight);
  touch();
}

// The column stays as it is; returning to the left edge takes a CR.
void lineFeed() {
  if (screen.cursorRow < screen.winBottom) {
    ++screen.cursorRow;
  } else {
    scrollWindowUp();
  }
  touch();
}

// Filling the last cell scrolls at once: in the full window a character written at column 80, row
// 25 ends up on row 24, with the cursor at column 1 of a blank row 25.
void putCell(char32_t ch) {
  screen.cells[screen.cursorRow - 1][screen.cursorColumn - 1] = ScreenCell{ch, screen.attr};
  if (screen.cursorColumn < screen.winRight) {
    ++screen.cursorColumn;
  } else {
    // As the DOS console does: past the right edge at once, scrolling at the bottom.
    screen.cursorColumn = screen.winLeft;
    lineFeed();
  }
  touch();
}

void writeControlOrGlyph(uint8_t byte) {
  switch (byte) {
    case '\r':
      screen.cursorColumn = screen.winLeft;
      touch();
      return;
    case '\n':
      lineFeed();
      // Only LF ends a line on standard output; CR and BS move the screen cursor and are not
      // echoed.
      if (plainEcho) echoLineEnd();
      return;
    case '\b':
      // Moves without erasing and stops at the window's left edge.
      if (screen.cursorColumn > screen.winLeft) --screen.cursorColumn;
      touch();
      return;
    case '\a':
      bell();
      return;
    default:
      // Other control bytes are drawn as glyphs: byte 1 shows ☺. Going through writeCodePoint
      // echoes the glyph as well.
      writeCodePoint(cp437[byte]);
  }
}

}  // namespace

// The index must lie inside the text, since the lead byte is read before any length check. The
// bytes C3 A9 give 3 from the lead, then 3 << 6 | 0x29 = 0xE9, é. The value of ch means nothing
// when the result is 0.
size_t decodeUtf8(std::string_view text, size_t i, char32_t& ch) {
  const auto b = [&](size_t k) { return static_cast<uint8_t>(text[i + k]); };
  const uint8_t lead = b(0);
  size_t length;
  char32_t min;
  if (lead < 0x80) {
    ch = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, ch = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, ch = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, ch = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    ch = (ch << 6) | (b(k) & 0x3F);
  }
  // Rejects overlong forms, surrogates and values past Unicode's end: E0 80 80 decodes to 0, below
  // the 0x800 minimum for three bytes.
  if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return 0;
  return length;
}

// The lead byte carries the length and the top bits, and each following byte six more: U+2502 (│)
// becomes E2 94 82.
void appendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

void setPlainEcho(bool on) {
  // An unfinished line is ended first, so whatever is printed next starts on a line of its own.
  if (!on) finishPlainEcho();
  plainEcho = on;
}

void finishPlainEcho() {
  if (echoLineOpen) echoLineEnd();
  std::fflush(stdout);
}

TextScreen& textScreen() { return screen; }

void resetTextScreen() { screen = TextScreen{}; }

// Keeps the background and replaces the blink bit, so a colour of 15 or less stops blinking. With
// attribute 0x17, colour 20 gives 4 | 0x80, hence 0x94. Cells already written do not change.
void setTextColour(int foreground) {
  uint8_t colour = foreground & 0x0F;
  if (foreground > 15) colour |= 0x80;  // above 15: its low four bits, blinking
  screen.attr = static_cast<uint8_t>((screen.attr & 0x70) | colour);
}

// The mask 0x8F keeps blink and foreground. Only three bits of the background count, so 9 acts as
// 1.
void setTextBackground(int background) {
  screen.attr = static_cast<uint8_t>((screen.attr & 0x8F) | ((background & 7) << 4));
}

void setTextAttribute(uint8_t attr) { screen.attr = attr; }
uint8_t textAttribute() { return screen.attr; }

// A valid window takes the cursor to its top left corner but clears nothing; a refused one leaves
// both window and cursor alone.
void setWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > screenColumns || bottom > screenRows || left > right ||
      top > bottom)
    return;  // the console ignores an impossible window
  screen.winLeft = left, screen.winTop = top, screen.winRight = right, screen.winBottom = bottom;
  screen.cursorColumn = left, screen.cursorRow = top;
  touch();
}

void clearWindow() {
  for (int r = screen.winTop; r <= screen.winBottom; ++r) blankRow(r, screen.winLeft, screen.winRight);
  screen.cursorColumn = screen.winLeft, screen.cursorRow = screen.winTop;
  touch();
}

void clearToEndOfLine() {
  blankRow(screen.cursorRow, screen.cursorColumn, screen.winRight);
  touch();
}

void gotoXY(int column, int row) {
  // Comes before the range check, so even a position that is then ignored ends the echo.
  if (plainEcho) openDisplay();  // placing text: the full-screen program has begun
  const int c = screen.winLeft + column - 1, r = screen.winTop + row - 1;
  if (column < 1 || row < 1 || c > screen.winRight || r > screen.winBottom) return;
  screen.cursorColumn = c, screen.cursorRow = r;
  touch();
}

// The inverse of gotoXY: with the window's left edge at 10, absolute column 12 reads as 3.
int cursorColumn() { return screen.cursorColumn - screen.winLeft + 1; }
int cursorRow() { return screen.cursorRow - screen.winTop + 1; }

void writeText(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const uint8_t byte = static_cast<uint8_t>(text[i]);
    char32_t ch;
    // ASCII keeps length 0 so that control bytes reach writeControlOrGlyph. High bytes that are
    // not valid UTF-8 fall back to code page 437 one at a time: C4 C4 draws two ─, while C3 A9
    // draws one é.
    size_t length = byte >= 0x80 ? decodeUtf8(text, i, ch) : 0;
    if (length > 0) {
      writeCodePoint(ch);
      i += length;
    } else {
      writeControlOrGlyph(byte);
      ++i;
    }
  }
}

void writeLine(std::string_view text) {
  writeText(text);
  // Text that ends exactly at the right edge has already wrapped, so this leaves an empty row
  // below it.
  writeText("\r\n");
}

void writeCodePoint(char32_t ch) {
  if (plainEcho) echoCharacter(ch);
  putCell(ch);
}

// A 6845 cursor is off when bit 5 of the start register is set, when the
// start line comes after the end line, or when it lies below the character
// cell (14 scan lines on the monochrome adapter).
bool cursorVisible() {
  // Only the low five bits are scan lines. The default 6 to 7 is visible; a start of 0x20 is not,
  // whatever the end.
  const int start = screen.cursorStart & 0x1F, end = screen.cursorEnd & 0x1F;
  return (screen.cursorStart & 0x20) == 0 && start <= end && start < 14;
}

char32_t cp437ToUnicode(uint8_t byte) { return cp437[byte]; }

// 0x7F is left out of the direct range because that byte shows as ⌂, so U+007F itself has no
// match. The second loop finds the glyphs of the control bytes, such as ♥ for 3, and starts at 1
// because byte 0 is a plain space.
int unicodeToCp437(char32_t ch) {
  if (ch < 0x7F) return static_cast<int>(ch);
  for (int b = 0x7F; b < 256; ++b)
    if (cp437[b] == ch) return b;
  for (int b = 1; b < 0x20; ++b)
    if (cp437[b] == ch) return b;
  return -1;
}

std::string screenRowText(int row) { return screenText(1, row, screenColumns); }

// Positions are absolute and ignore the window. The length counts cells, not bytes, and cells off
// the screen are skipped, so the result may hold fewer characters.
std::string screenText(int column, int row, int length) {
  std::string out;
  if (row < 1 || row > screenRows) return out;
  for (int c = column; c < column + length && c <= screenColumns; ++c)
    if (c >= 1) appendUtf8(out, shownCharacter(screen.cells[row - 1][c - 1].ch));
  return out;
}

const ScreenCell& screenCell(int column, int row) {
  // Static so that the returned reference stays valid; a position off the screen reads as a
  // default blank.
  static const ScreenCell outside{};
  if (column < 1 || column > screenColumns || row < 1 || row > screenRows) return outside;
  return screen.cells[row - 1][column - 1];
}
