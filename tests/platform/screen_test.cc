// Tests of the emulated text screen: writing, windows, control characters.
#include <gtest/gtest.h>

#include "platform/ports.h"
#include "platform/screen.h"
#include "platform/speaker.h"
#include "support/test_machine.h"

namespace {

std::string blanks(int n) { return std::string(n, ' '); }

// Verify text lands at the cursor and the rest of the row stays blank.
TEST(Screen, WritesTextAtTheCursor) {
  TestMachine m;
  gotoXY(5, 3);
  writeText("Bonjour");
  EXPECT_EQ(row(3), blanks(4) + "Bonjour" + blanks(69));
  EXPECT_EQ(cursorColumn(), 12);
  EXPECT_EQ(cursorRow(), 3);
}

// Verify writing wraps at the window's right edge and scrolls the window only.
TEST(Screen, WrapsAndScrollsInsideTheWindow) {
  TestMachine m;
  gotoXY(1, 1);
  writeText("haut");
  gotoXY(1, 5);
  writeText("bas");
  setWindow(10, 2, 14, 3);  // 5 columns, 2 rows
  writeText("abcdefghijklm");
  EXPECT_EQ(text(1, 1, 4), "haut");
  EXPECT_EQ(text(10, 2, 5), "fghij");
  EXPECT_EQ(text(10, 3, 5), "klm  ");
  EXPECT_EQ(text(9, 2, 1), " ");
  EXPECT_EQ(text(15, 3, 1), " ");
  EXPECT_EQ(text(1, 5, 3), "bas");
  EXPECT_EQ(cursorColumn(), 4);
  EXPECT_EQ(cursorRow(), 2);
}

// Verify CR, LF, BS and BEL act as on the DOS console.
TEST(Screen, ControlCharactersActAsOnTheConsole) {
  TestMachine m;
  const uint32_t bellsBefore = bellCount();
  writeText("abc\rX\nY\bZ\a");
  EXPECT_EQ(text(1, 1, 3), "Xbc");
  EXPECT_EQ(text(1, 2, 3), " Z ");  // LF keeps the column; BS steps back over Y
  EXPECT_EQ(bellCount(), bellsBefore + 1);
  EXPECT_EQ(cursorColumn(), 3);
  EXPECT_EQ(cursorRow(), 2);
}

// Verify valid UTF-8 shows as its character and other high bytes as CP437 glyphs.
TEST(Screen, InvalidUtf8BytesShowAsCodePage437) {
  TestMachine m;
  writeText("é\x82\xc9\xcd\xe9z");  // é in UTF-8, then CP437 é ╔ ═ Θ
  EXPECT_EQ(text(1, 1, 6), "éé╔═Θz");
  writeText("\xc3");  // a sequence cut short by the end of the text
  EXPECT_EQ(text(7, 1, 1), "├");
}

// Verify colours and the cleared window use the current attribute.
TEST(Screen, ColoursAndClearing) {
  TestMachine m;
  setTextColour(14);
  setTextBackground(1);
  EXPECT_EQ(textAttribute(), 0x1E);
  // A foreground above 15 is its low four bits, blinking.
  const struct {
    int foreground;
    uint8_t attr;
  } colours[] = {{15, 0x1F}, {16 + 4, 0x94}, {31, 0x9F}, {140, 0x9C}, {128, 0x90}};
  for (const auto& c : colours) {
    setTextColour(c.foreground);
    EXPECT_EQ(textAttribute(), c.attr) << c.foreground;
  }
  setTextAttribute(0x70);
  setWindow(2, 2, 4, 3);
  clearWindow();
  EXPECT_EQ(screenCell(2, 2).attr, 0x70);
  EXPECT_EQ(screenCell(4, 3).attr, 0x70);
  EXPECT_EQ(screenCell(5, 3).attr, 0x07);
  gotoXY(2, 1);
  writeText("xy");
  gotoXY(2, 1);
  clearToEndOfLine();
  EXPECT_EQ(text(2, 2, 3), "   ");
  EXPECT_EQ(cursorColumn(), 2);
}

// Verify positions outside the window are ignored.
TEST(Screen, GotoOutsideTheWindowIsIgnored) {
  TestMachine m;
  setWindow(10, 10, 20, 12);
  gotoXY(3, 2);
  gotoXY(12, 1);
  gotoXY(1, 4);
  EXPECT_EQ(cursorColumn(), 3);
  EXPECT_EQ(cursorRow(), 2);
  EXPECT_EQ(textScreen().cursorColumn, 12);
  EXPECT_EQ(textScreen().cursorRow, 11);
}

// Verify the cursor shape follows the display controller's registers 10 and 11.
TEST(Screen, CursorShapeThroughTheDisplayController) {
  struct Case {
    uint16_t indexPort;
    uint8_t start, end;
    bool visible;
  } cases[] = {
      {crtcMonoIndex, 31, 0, false},   // hidden: start after end
      {crtcMonoIndex, 31, 31, false},  // hidden: below the cell
      {crtcMonoIndex, 11, 12, true},   // underline
      {crtcMonoIndex, 0, 31, true},    // full block
      {crtcColourIndex, 0x20, 7, false},  // bit 5 turns it off
  };
  for (const Case& c : cases) {
    TestMachine m;
    portOut(c.indexPort, 10);
    portOut(c.indexPort + 1, c.start);
    portOut(c.indexPort, 11);
    portOut(c.indexPort + 1, c.end);
    EXPECT_EQ(textScreen().cursorStart, c.start);
    EXPECT_EQ(textScreen().cursorEnd, c.end);
    EXPECT_EQ(cursorVisible(), c.visible) << int(c.start) << "," << int(c.end);
  }
}

// Verify the code page 437 tables agree both ways.
TEST(Screen, CodePage437RoundTrip) {
  for (int b = 0x20; b < 256; ++b) EXPECT_EQ(unicodeToCp437(cp437ToUnicode(b)), b) << b;
  EXPECT_EQ(unicodeToCp437(U'€'), -1);
  EXPECT_EQ(cp437ToUnicode(0xC9), U'╔');
}

}  // namespace
