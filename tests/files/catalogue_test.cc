// The disk catalogue: the drive question, the columns of names, the pages,
// and the way back to the Lit/Sauve menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/catalogue.h"
#include "files/trajectory_files.h"
#include "platform/screen.h"
#include "screen/keys.h"
#include "support/scratch_dir.h"
#include "support/test_machine.h"

namespace {

std::string nameOf(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "T%02d.TRA", n);
  return buffer;
}

// `count` trajectory files T01.TRA... in `dir`, and a file that is not one.
void makeFiles(const std::string& dir, int count) {
  for (int n = 1; n <= count; ++n) {
    std::string name = nameOf(n);
    if (n == 5) name = "t05.tra";  // listed in capitals
    std::FILE* f = std::fopen((dir + "/" + name).c_str(), "w");
    std::fclose(f);
  }
  std::fclose(std::fopen((dir + "/T01.TDC").c_str(), "w"));
}

// Runs the catalogue until the script is used up at its last key wait, so
// the screen is the one the operator sees.
void listUntilTheScriptEnds(const std::string& keys) {
  TestMachine m(keys);
  EXPECT_EQ(exitStatusOf([] { showCatalogue(); }), 3);
}

// Verify twenty-seven files list as 13 names in the first column and 14 in
// the second, the last one on the window's bottom row, after the drive
// question has ignored other keys (F7, whose code is the letter A's, too).
TEST(Catalogue, TwentySevenFilesInTwoColumns) {
  ScratchDir dir;
  makeFiles(dir.path, 27);
  listUntilTheScriptEnds("x<F2><F7>");
  EXPECT_EQ(text(23, 21, 37), "      Disque A,B ou C ?              ");
  EXPECT_EQ(screenCell(23, 21).attr, 0x07);
  listUntilTheScriptEnds("x<F2>c");
  for (int n = 1; n <= 13; ++n) EXPECT_EQ(text(5, 4 + n, 15), nameOf(n) + std::string(8, ' ')) << n;
  for (int n = 14; n <= 27; ++n) EXPECT_EQ(text(20, n - 9, 15), nameOf(n) + std::string(8, ' ')) << n;
  EXPECT_EQ(text(5, 18, 15), std::string(15, ' '));
  EXPECT_EQ(text(35, 5, 10), std::string(10, ' '));
  EXPECT_EQ(screenCell(5, 5).attr, 0x0F);
  EXPECT_EQ(text(9, 21, 26), " Répertoire du disque : C ");
  EXPECT_EQ(screenCell(33, 21).attr, 0x70);
  EXPECT_EQ(text(60, 21, 13), " Esc │ Fin   ");
}

// Verify a drive without trajectory files, and one whose directory is not
// there, say so at the window's top left; lower-case b lists drive B.
TEST(Catalogue, DrivesWithoutFiles) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.file("b"));
  setenv("ROVAN_DRIVE_B", dir.file("b").c_str(), 1);
  unsetenv("ROVAN_DRIVE_A");
  for (const char* key : {"b", "A"}) {
    listUntilTheScriptEnds(key);
    EXPECT_EQ(text(5, 5, 22), "Pas de fichier *.TRA. ") << key;
    EXPECT_EQ(text(33, 21, 2), std::string(1, char(std::toupper(key[0]))) + " ") << key;
  }
  unsetenv("ROVAN_DRIVE_B");
}

// Verify more names than the window holds come page by page: 69 on the
// first (five columns), a key turns the page, the hint goes with the last.
TEST(Catalogue, PagesOfSixtyNineNames) {
  ScratchDir dir;
  makeFiles(dir.path, 75);
  listUntilTheScriptEnds("C");
  const struct {
    int n, column, row;
  } spots[] = {{13, 5, 17}, {14, 20, 5}, {27, 20, 18}, {28, 35, 5}, {41, 35, 18},
               {42, 50, 5}, {55, 50, 18}, {56, 65, 5}, {69, 65, 18}};
  for (const auto& s : spots) EXPECT_EQ(text(s.column, s.row, 7), nameOf(s.n)) << s.n;
  EXPECT_EQ(text(9, 22, 30), " Autre touche │ Page suivante ");
  listUntilTheScriptEnds("C<F5>");
  for (int n = 70; n <= 75; ++n) EXPECT_EQ(text(5, n - 69 + 4, 15), nameOf(n) + std::string(8, ' ')) << n;
  EXPECT_EQ(text(5, 11, 15), std::string(15, ' '));
  EXPECT_EQ(text(20, 5, 15), std::string(15, ' '));
  EXPECT_EQ(text(9, 22, 30), std::string(30, ' '));
}

// Verify a host name longer than DOS's is cut to 13 characters, so that one
// in the last column of the bottom row leaves the window unscrolled.
TEST(Catalogue, LongHostNamesAreCutAndNothingScrolls) {
  ScratchDir dir;
  makeFiles(dir.path, 68);
  std::fclose(std::fopen(dir.file("ZZZZZZZZZZZZ.TRA").c_str(), "w"));
  listUntilTheScriptEnds("C");
  EXPECT_EQ(text(5, 5, 7), nameOf(1));
  EXPECT_EQ(text(65, 17, 7), nameOf(68));
  EXPECT_EQ(text(65, 18, 15), "ZZZZZZZZZZZZ.  ");
}

// Verify the ways out: Esc at the drive question ends the Lit/Sauve menu
// too; Esc at the list (or a page) redraws the frame and the menu's bar and
// the menu goes on.
TEST(Catalogue, WaysBackToTheMenu) {
  ScratchDir dir;
  makeFiles(dir.path, 75);
  {
    TestMachine m("<F1><Esc>");
    fileMenu();
    EXPECT_TRUE(lastKeyIsEsc());
  }
  for (const char* keys : {"C<Esc>", "C<Enter><Esc>"}) {
    TestMachine m(keys);
    showCatalogue();
    EXPECT_EQ(lastKey.code, 0) << keys;
    EXPECT_EQ(text(4, 21, 17), " F1 │ Répertoire ") << keys;
    EXPECT_EQ(row(19), "╠" + [] { std::string s; for (int i = 0; i < 78; ++i) s += "═"; return s; }() + "╣");
    EXPECT_EQ(text(5, 5, 7), "       ") << keys;
  }
}

}  // namespace
