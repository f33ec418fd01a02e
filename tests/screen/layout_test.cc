// The framed screen, titles and key bars, checked cell by cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen.h"
#include "screen/layout.h"
#include "startup/program_state.h"
#include "support/test_machine.h"

namespace {

// Draws parts of the text screen and reads the cells back, comparing characters and attributes
// with literal expectations. The fixture gives each test its own TestMachine, and a test then
// draws the frame if it needs the borders, calls one drawing routine and inspects the result.
// Columns and rows count from 1, with borders at columns 1 and 80. The drawing routines take their
// data from shared globals such as program, portConfig and titleBuffer, so a test sets these
// before it draws.
struct Layout : ::testing::Test {
  TestMachine machine;
};

// Verify the frame's corners, separators and sides.
TEST_F(Layout, FrameDrawsItsLines) {
  drawScreenFrame();
  // The lambda repeats a string 78 times because the line character takes several bytes in UTF-8,
  // which std::string(78, c) cannot repeat. With the two corners this makes 80 cells.
  EXPECT_EQ(row(1), "╔" + std::string() + [] { std::string s; for (int i = 0; i < 78; ++i) s += "═"; return s; }() + "╗");
  EXPECT_EQ(textAs(1, 3, "╠"), "╠");
  EXPECT_EQ(textAs(80, 19, "╣"), "╣");
  EXPECT_EQ(textAs(1, 23, "╚"), "╚");
  EXPECT_EQ(textAs(80, 23, "╝"), "╝");
  // One row or more from each band between the horizontal lines: the title, the work area and the
  // key bar rows.
  for (int r : {2, 10, 20, 22}) {
    EXPECT_EQ(text(1, r, 1), "║") << r;
    EXPECT_EQ(text(80, r, 1), "║") << r;
  }
  // The frame ends at row 23, so the row below it must stay blank.
  EXPECT_EQ(row(24), std::string(80, ' '));
}

// Verify titles are centred from column 3 in white on black.
TEST_F(Layout, TitlesAreCentred) {
  drawScreenFrame();
  showTitle(1);
  // 25 blanks, 27 characters and 25 blanks make 77 cells, columns 3 to 79, which stops just short
  // of the border at column 80.
  EXPECT_EQ(text(3, 2, 77), std::string(25, ' ') + "M E N U   P R I N C I P A L" + std::string(25, ' '));
  EXPECT_EQ(screenCell(30, 2).attr, 0x0F);
  EXPECT_EQ(textAs(80, 2, "║"), "║");
  showTitle(0);  // 28 characters with its trailing blank: 24 blanks each side
  EXPECT_EQ(text(3, 2, 76), std::string(24, ' ') + "I N I T I A L I S A T I O N " + std::string(24, ' '));
}

// Verify centreText leaves texts of 77 and 78 characters alone and pads others.
TEST_F(Layout, CentreTextPadsToSeventySixOrSeventySeven) {
  struct Case {
    // Each side gets half of 77 - length, rounded towards zero: 27 gives 25 a side and 77 in all,
    // 28 gives 24 a side and 76. For 78 the difference is -1, which must round to no padding
    // rather than wrap round as an unsigned value. An empty text becomes 76 blanks.
    size_t length, expected;
  } cases[] = {{27, 77}, {28, 76}, {76, 76}, {77, 77}, {78, 78}, {0, 76}};
  for (const Case& c : cases) {
    // The buffer holds one char32_t per character, so its size is a number of characters, not of
    // UTF-8 bytes. centreText works on it in place.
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
  // The cell left of the label keeps the normal attribute, so reverse video starts exactly at
  // column 4.
  EXPECT_EQ(screenCell(3, 20).attr, 0x07);
  EXPECT_EQ(text(2, 21, 78), std::string(78, ' '));
}

// Verify bar 2 shows F4 only with sensors and POSITION.INI.
TEST_F(Layout, TeachBarShowsCartesianKeyOnlyWhenAvailable) {
  drawKeyBar(2);
  // 23 cells is the full width of the F4 label, so no part of it may show.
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
  // Column 33 holds the 5 of 25, so this checks that the number is in reverse video like its
  // label.
  EXPECT_EQ(screenCell(33, 21).attr, 0x70);
}

// Verify the other bars: every label at its place, in reverse video, and nothing else on the bar.
TEST_F(Layout, EveryKeyBarLabelAtItsPlace) {
  struct Label {
    int column, row;
    const char* text;
  };
  struct Bar {
    int id;
    // List every label of a bar here: the test compares the total of reverse video cells, so one
    // left out makes it fail.
    std::vector<Label> labels;
  } bars[] = {
      {1, {{5, 21, " F1 │ Automatique     "}, {30, 21, " F2 │ Manuelle        "}, {55, 21, " Esc│ Fin             "}}},
      {5, {{7, 21, " F1 │ Modification "}, {56, 21, " Esc │ Fin         "}}},
      {6, {{6, 20, " F1 │ Précédent    "}, {31, 20, " F2 │ Suivant      "}, {56, 20, " F3 │ Rebouclage   "},
           {14, 22, " F4 │ Modification "}, {48, 22, " Esc │ Fin         "}}},
      {8, {{4, 21, " F1 │ Répertoire "}, {23, 21, " F2 │ Sauver     "}, {42, 21, " F3 │ Récupérer  "},
           {61, 21, " Esc │ Fin       "}}},
      {9, {{10, 21, " F1 │ Mode pas à pas  "}, {50, 21, " F2 │ Mode cartésien  "}}},
      {10, {{7, 20, " F1 │ Pause :        "}, {30, 20, " F2 │ Vitesse :       "}, {54, 20, " F3 │ Modification   "},
            {7, 22, " F4 │ Point suivant  "}, {30, 22, " F5 │ Mode pas à pas  "}, {54, 22, " Esc │ Fin           "}}},
      {12, {{5, 20, " F1 │ Pause :          "}, {30, 20, " F2 │ Vitesse :        "}, {5, 22, " F3 │ Mémorisation     "},
            {30, 22, " +/- │ Nb de pas :     "}, {55, 22, " Esc │ Fin            "}}},
      {13, {{6, 20, " F1 │ Pause :        "}, {30, 20, " F2 │ Vitesse :      "}, {55, 20, " F3 │ Coordonnées    "},
            {55, 22, " Esc │ Fin           "}}},
      {14, {{56, 21, " Esc │ Annulation   "}}},
      {15, {{9, 21, " Répertoire du disque : "}, {60, 21, " Esc │ Fin   "}}},
      {16, {{5, 20, " F1 │ Pause     :      "}, {5, 22, " F2 │ Mémorisation     "}, {30, 22, " +/- │ Nb de pas :     "},
            {55, 22, " Esc │ Fin            "}}},
      {17, {{3, 22, " F1 │ Editer un texte  "}, {29, 22, " F2 │ Compiler un texte"}, {55, 22, " Esc │ Fin             "}}},
      {18, {{3, 22, " F1 │ Avec les E/S     "}, {29, 22, " F2 │ Sans les E/S     "}, {55, 22, " Esc │ Fin             "}}},
  };
  drawScreenFrame();
  for (const Bar& bar : bars) {
    // Bar 5 puts its labels on row 21. Bar 6, for example, uses only rows 20 and 22, so leftovers
    // there would raise its count.
    drawKeyBar(5);  // a previous bar is cleared away
    drawKeyBar(bar.id);
    int reverseCells = 0, labelCells = 0;
    for (const Label& l : bar.labels) {
      EXPECT_EQ(textAs(l.column, l.row, l.text), l.text) << bar.id;
      EXPECT_EQ(screenCell(l.column, l.row).attr, 0x70) << bar.id << " " << l.text;
    }
    // Counts characters by skipping UTF-8 continuation bytes, those of the form 10xxxxxx. The bar
    // │ and an é therefore count as one cell each.
    for (const Label& l : bar.labels)
      for (unsigned char c : std::string(l.text)) labelCells += (c & 0xC0) != 0x80;
    for (int r = 20; r <= 22; ++r)
      for (int c = 2; c <= 79; ++c) reverseCells += screenCell(c, r).attr == 0x70;
    // Only the first cell of each label had its attribute checked above. Equal totals extend that
    // to whole labels and rule out stray reverse video elsewhere.
    EXPECT_EQ(reverseCells, labelCells) << bar.id;
  }
}

// Verify every title is centred from column 3 in white.
TEST_F(Layout, EveryTitleCentred) {
  // Entries left null are skipped by the loop; title 1 has its own check in TitlesAreCentred.
  const char* titles[19] = {};
  titles[0] = "I N I T I A L I S A T I O N ";
  titles[2] = "A P P R E N T I S S A G E";
  titles[4] = "T E S T   E T   M O D I F I C A T I O N";
  titles[5] = "P O I N T   S U I V A N T";
  titles[6] = "P O I N T   P R E C E D E N T";
  titles[7] = "M O D I F I C A T I O N   D E   L A   V I T E S S E";
  titles[8] = "M O D I F I C A T I O N   D U   P O I N T";
  titles[9] = "A J O U T   D ' U N   P O I N T";
  titles[10] = "S U P P R E S S I O N   D ' U N P O I N T";
  titles[11] = "R E S T I T U T I O N   D ' U N E   T R A J E C T O I R E";
  titles[12] = "E N T R E E   /   S O R T I E";
  titles[13] = "S A U V E R   U N E   T R A J E C T O I R E";
  titles[14] = "R E C U P E R E R   U N E   T R A J E C T O I R E";
  titles[17] = "P O I N T   D E   R E B O U C L A G E";
  titles[18] = "F I N   D U   P R O G R A M M E";
  drawScreenFrame();
  for (int n = 0; n < 19; ++n) {
    if (!titles[n]) continue;
    std::string title = titles[n];
    // size() counts bytes, which equals cells only because these titles are plain ASCII. Title 2
    // has 25 characters, so side is 26 and its first letter stands at column 29.
    int side = (77 - int(title.size())) / 2;
    showTitle(n);
    // The blanks on both sides also show that a longer title drawn before has been overwritten.
    EXPECT_EQ(text(3, 2, int(title.size()) + 2 * side), std::string(side, ' ') + title + std::string(side, ' '))
        << n;
    EXPECT_EQ(screenCell(3 + side, 2).attr, 0x0F) << n;
  }
}

// Verify each area clears its rectangle only, and the lower work area keeps the header.
TEST_F(Layout, ClearAreasKeepTheirSurroundings) {
  drawScreenFrame();
  // Text is planted on both sides of each area's limits, so a clear that reaches too far or not
  // far enough shows up.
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
  // Cleared last, because it wipes the header rows that the checks above still need.
  clearArea(workArea);
  EXPECT_EQ(text(2, 4, 11), std::string(11, ' '));
  EXPECT_EQ(textAs(1, 19, "╠"), "╠");
}

}  // namespace
