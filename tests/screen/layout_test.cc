// The framed screen, titles and key bars, checked cell by cell.
#include <gtest/gtest.h>

#include "platform/screen.h"
#include "screen/layout.h"
#include "startup/program_state.h"
#include "support/test_machine.h"

namespace {

struct Layout : ::testing::Test {
  TestMachine machine;
};

// Verify the frame's corners, separators and sides.
TEST_F(Layout, FrameDrawsItsLines) {
  drawScreenFrame();
  EXPECT_EQ(row(1), "╔" + std::string() + [] { std::string s; for (int i = 0; i < 78; ++i) s += "═"; return s; }() + "╗");
  EXPECT_EQ(textAs(1, 3, "╠"), "╠");
  EXPECT_EQ(textAs(80, 19, "╣"), "╣");
  EXPECT_EQ(textAs(1, 23, "╚"), "╚");
  EXPECT_EQ(textAs(80, 23, "╝"), "╝");
  for (int r : {2, 10, 20, 22}) {
    EXPECT_EQ(text(1, r, 1), "║") << r;
    EXPECT_EQ(text(80, r, 1), "║") << r;
  }
  EXPECT_EQ(row(24), std::string(80, ' '));
}

// Verify titles are centred from column 3 in white on black.
TEST_F(Layout, TitlesAreCentred) {
  drawScreenFrame();
  showTitle(1);
  EXPECT_EQ(text(3, 2, 77), std::string(25, ' ') + "M E N U   P R I N C I P A L" + std::string(25, ' '));
  EXPECT_EQ(screenCell(30, 2).attr, 0x0F);
  EXPECT_EQ(textAs(80, 2, "║"), "║");
  showTitle(0);  // 28 characters with its trailing blank: 24 blanks each side
  EXPECT_EQ(text(3, 2, 76), std::string(24, ' ') + "I N I T I A L I S A T I O N " + std::string(24, ' '));
}

// Verify centreText leaves texts of 77 and 78 characters alone and pads others.
TEST_F(Layout, CentreTextPadsToSeventySixOrSeventySeven) {
  struct Case {
    size_t length, expected;
  } cases[] = {{27, 77}, {28, 76}, {76, 76}, {77, 77}, {78, 78}, {0, 76}};
  for (const Case& c : cases) {
    titleBuffer = std::u32string(c.length, U'x');
    centreText();
    EXPECT_EQ(titleBuffer.size(), c.expected) << c.length;
  }
}

// Verify key bar 3's labels, positions and reverse video.
TEST_F(Layout, MainMenuKeyBar) {
  drawScreenFrame();
  drawKeyBar(3);
  EXPECT_EQ(textAs(4, 20, " F1 │ Apprentissage   "), " F1 │ Apprentissage   ");
  EXPECT_EQ(textAs(30, 20, " F2 │ Tests et Modifs "), " F2 │ Tests et Modifs ");
  EXPECT_EQ(textAs(56, 20, " F3 │ Restitution     "), " F3 │ Restitution     ");
  EXPECT_EQ(textAs(4, 22, " F4 │ Lit/Sauve "), " F4 │ Lit/Sauve ");
  EXPECT_EQ(textAs(23, 22, " F5 │ Référence "), " F5 │ Référence ");
  EXPECT_EQ(textAs(42, 22, " F6 │ E/S       "), " F6 │ E/S       ");
  EXPECT_EQ(textAs(61, 22, " Esc │ Fin       "), " Esc │ Fin       ");
  EXPECT_EQ(screenCell(4, 20).attr, 0x70);
  EXPECT_EQ(screenCell(3, 20).attr, 0x07);
  EXPECT_EQ(text(2, 21, 78), std::string(78, ' '));
}

// Verify bar 2 shows F4 only with sensors and POSITION.INI.
TEST_F(Layout, TeachBarShowsCartesianKeyOnlyWhenAvailable) {
  drawKeyBar(2);
  EXPECT_EQ(text(5, 22, 23), std::string(23, ' '));
  portConfig.sensorsEnabled = true;
  program.positionFilePresent = true;
  drawKeyBar(2);
  EXPECT_EQ(textAs(5, 22, " F4 │ Mode cartesien   "), " F4 │ Mode cartesien   ");
}

// Verify bar 4 carries the cycle count.
TEST_F(Layout, PlaybackBarShowsCycleCount) {
  program.cycleCount = 25;
  drawKeyBar(4);
  EXPECT_EQ(textAs(5, 21, " F1 │ Nombre de cycles :   25 "), " F1 │ Nombre de cycles :   25 ");
  EXPECT_EQ(screenCell(33, 21).attr, 0x70);
}

// Verify each area clears its rectangle only, and the lower work area keeps the header.
TEST_F(Layout, ClearAreasKeepTheirSurroundings) {
  drawScreenFrame();
  writeAt(2, 4, "header four");
  writeAt(2, 5, "header five");
  writeAt(2, 6, "body");
  writeAt(2, 21, "message");
  clearArea(lowerWorkArea);
  EXPECT_EQ(textAs(2, 4, "header four"), "header four");
  EXPECT_EQ(textAs(2, 5, "header five"), "header five");
  EXPECT_EQ(textAs(2, 6, "    "), "    ");
  EXPECT_EQ(textAs(2, 21, "message"), "message");
  clearArea(messageArea);
  EXPECT_EQ(textAs(2, 21, "       "), "       ");
  EXPECT_EQ(textAs(1, 21, "║"), "║");
  clearArea(workArea);
  EXPECT_EQ(text(2, 4, 11), std::string(11, ' '));
  EXPECT_EQ(textAs(1, 19, "╠"), "╠");
}

}  // namespace
