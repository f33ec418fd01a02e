// Typing a Cartesian target: the five fields, their ranges, and Esc.
#include <gtest/gtest.h>

#include <string>

#include "geometry/cartesian_entry.h"
#include "platform/screen.h"
#include "screen/keys.h"
#include "startup/program_state.h"
#include "support/test_machine.h"

namespace {

const CartesianTarget earlier{11, 22, 33, 44.0};
constexpr int16_t earlierOpening = 55;

void setEarlierEntry() {
  cartesianTarget = earlier;
  program.handOpening = earlierOpening;
}

bool sameTarget(const CartesianTarget& a, const CartesianTarget& b) {
  return a.targetX == b.targetX && a.targetY == b.targetY && a.targetZ == b.targetZ &&
         a.handAngle == b.handAngle;
}

bool entryWindowActive() {
  const TextScreen& s = textScreen();
  return s.winLeft == 20 && s.winTop == 5 && s.winRight == 79 && s.winBottom == 18;
}

// Verify a complete entry stores the five values, leaves its prompts and
// values on screen and gives the whole screen back with the cursor hidden.
TEST(EnterCartesianTarget, CompleteEntryStoresTheFiveValues) {
  TestMachine m("-200<Enter>0<Enter>100<Enter>90<Enter>1000<Enter>");
  setEarlierEntry();
  enterCartesianTarget();
  EXPECT_EQ(cartesianTarget.targetX, -200);
  EXPECT_EQ(cartesianTarget.targetY, 0);
  EXPECT_EQ(cartesianTarget.targetZ, 100);
  EXPECT_EQ(cartesianTarget.handAngle, 90.0);
  EXPECT_EQ(program.handOpening, 1000);
  EXPECT_EQ(lastKey.code, keyEnter);

  EXPECT_EQ(text(21, 5, 11), "X =   -200 ");
  EXPECT_EQ(text(21, 7, 11), "Y =      0 ");
  EXPECT_EQ(text(21, 9, 11), "Z =    100 ");
  EXPECT_EQ(text(21, 12, 51), "Angle de la main ( 0: Vert.  90: Horiz.) :      90 ");
  EXPECT_EQ(text(21, 14, 51), "Ouverture de la main ( -300 < x <  5600 ) :   1000 ");
  const TextScreen& s = textScreen();
  EXPECT_TRUE(s.winLeft == 1 && s.winTop == 1 && s.winRight == 80 && s.winBottom == 24);
  EXPECT_FALSE(cursorVisible());
}

// Verify Esc at any of the five fields stores nothing and leaves the entry
// window active with what was typed so far.
TEST(EnterCartesianTarget, EscAtAnyFieldStoresNothing) {
  const std::string fields[] = {"200<Enter>", "-30<Enter>", "100<Enter>", "90<Enter>", "1000<Enter>"};
  for (int escAt = 0; escAt < 5; ++escAt) {
    std::string keys;
    for (int i = 0; i < escAt; ++i) keys += fields[i];
    TestMachine m(keys + "12<Esc>");
    setEarlierEntry();
    enterCartesianTarget();
    SCOPED_TRACE(escAt);
    EXPECT_EQ(lastKey.code, keyEsc);
    EXPECT_TRUE(sameTarget(cartesianTarget, earlier));
    EXPECT_EQ(program.handOpening, earlierOpening);
    EXPECT_TRUE(entryWindowActive());
    if (escAt > 0) {
      EXPECT_EQ(text(28, 5, 3), "200");
    }
  }
}

// Verify each field refuses the values just outside its range and accepts
// its bounds: a refused value is cleared and typed again.
TEST(EnterCartesianTarget, FieldsKeepToTheirRanges) {
  struct Case {
    int field;
    const char* refused;
    int accepted;
  };
  const Case cases[] = {
      {0, "401", -400}, {0, "-401", 400}, {1, "-401", 400}, {1, "401", -400},
      {2, "701", 700},  {2, "-1", 0},     {3, "-47", -46},  {3, "137", 136},
      {4, "-301", -300}, {4, "5601", 5600},
  };
  for (const Case& c : cases) {
    std::string keys;
    for (int i = 0; i < 5; ++i) {
      if (i == c.field) keys += std::string(c.refused) + "<Enter>" + std::to_string(c.accepted) + "<Enter>";
      else keys += "1<Enter>";
    }
    TestMachine m(keys);
    enterCartesianTarget();
    SCOPED_TRACE(std::string("field ") + std::to_string(c.field) + " refuses " + c.refused);
    const int stored[] = {cartesianTarget.targetX, cartesianTarget.targetY, cartesianTarget.targetZ,
                          int(cartesianTarget.handAngle), program.handOpening};
    EXPECT_EQ(stored[c.field], c.accepted);
    EXPECT_EQ(keyPressed(), false);  // every key was used: the refused value was typed again
  }
}

// Verify a new entry starts on a cleared window: nothing of the last one is shown.
TEST(EnterCartesianTarget, NewEntryShowsNothingOfTheLast) {
  TestMachine m("200<Enter>10<Enter>100<Enter>90<Enter>1000<Enter><Esc>");
  enterCartesianTarget();
  enterCartesianTarget();
  EXPECT_EQ(text(21, 5, 11), "X =        ");
  for (int row = 6; row <= 18; ++row) EXPECT_EQ(text(20, row, 60), std::string(60, ' ')) << row;
  EXPECT_EQ(cartesianTarget.targetY, 10);
}

// Verify clearing the entry window blanks only that window and gives the
// whole screen back.
TEST(ClearEntryWindow, BlanksTheWindowOnly) {
  TestMachine m("200<Esc>");
  setWindow(1, 1, 80, 24);
  gotoXY(19, 5);
  writeText("ab");
  gotoXY(79, 18);
  writeText("cd");
  enterCartesianTarget();
  clearEntryWindow();
  EXPECT_EQ(text(19, 5, 2), "a ");
  EXPECT_EQ(text(79, 18, 2), " d");
  EXPECT_EQ(text(20, 5, 60), std::string(60, ' '));
  const TextScreen& s = textScreen();
  EXPECT_TRUE(s.winLeft == 1 && s.winTop == 1 && s.winRight == 80 && s.winBottom == 24);
}

}  // namespace
