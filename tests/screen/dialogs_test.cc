// Keys, alerts, confirmations and the numeric field.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "screen/dialogs.h"
#include "screen/keys.h"
#include "screen/layout.h"
#include "startup/program_state.h"
#include "support/test_machine.h"
#include "trajectory/store.h"

namespace {

// Verify readKeyCode's extended flag for function keys, Esc and characters.
TEST(Keys, ReadKeyCodeMarksExtendedKeysAndEsc) {
  TestMachine m("<F1>A<Esc><Enter><A-N>");
  struct Case {
    uint8_t code;
    bool extended;
  } cases[] = {{59, true}, {'A', false}, {27, true}, {13, false}, {49, true}};
  for (const Case& c : cases) {
    readKeyCode();
    EXPECT_EQ(lastKey.code, c.code);
    EXPECT_EQ(lastKey.extended, c.extended);
  }
}

// Verify an alert is centred with " !!!", beeps, and leaves its key unread.
TEST(Alerts, ShowMessageLeavesTheKeyForTheNextReader) {
  TestMachine m("<F1>");
  lastKey = KeyCode{'X', false};
  showMessage(0);
  std::string line = text(2, 21, 78);
  EXPECT_NE(line.find(" Il n'ya pas de trajectoire en cours. !!!"), std::string::npos);
  EXPECT_EQ(line.find("Il"), (78 - 41) / 2 + 1);
  EXPECT_EQ(screenCell(30, 21).attr, 0x0F);
  EXPECT_EQ(lastKey.code, 'X');
  readKeyCode();
  EXPECT_TRUE(lastKeyIs(keyF1));
}

// Verify the confirmation's text and which keys answer it.
TEST(Alerts, ConfirmYesNoWaitsForAnAnswer) {
  // End carries the code of "O" as its scan code: it is not an answer.
  TestMachine m("xy<F1><End>o" "<Esc>" "n");
  confirmYesNo(4, 3);
  EXPECT_NE(text(2, 21, 78).find("Attention! Suppression du point courant. Veuillez confirmer (O/N) : "),
            std::string::npos);
  EXPECT_EQ(lastKey.code, 'o');
  EXPECT_TRUE(confirmed());
  confirmYesNo(2, 3);
  EXPECT_EQ(lastKey.code, 'N');
  EXPECT_FALSE(confirmed());
  confirmYesNo(2, 3);
  EXPECT_EQ(lastKey.code, 'n');
}

struct NumberCase {
  const char* keys;
  int width, minimum, maximum;
  int16_t expected;
  uint8_t lastCode;
};

// Verify the numeric field's editing, bounds and Esc.
TEST(NumberEntry, EditingAndBounds) {
  const NumberCase cases[] = {
      {"12<BS>3<Enter>", 4, 0, 999, 13, keyEnter},
      {"<Enter>", 4, 0, 999, 0, keyEnter},        // empty counts as 0
      {"<Enter>5<Enter>", 3, 1, 99, 5, keyEnter},  // 0 refused, asked again
      {"4-2<Enter>", 4, 0, 999, 42, keyEnter},     // minus after a digit ignored
      {"-<Enter>", 4, -10, 10, 0, keyEnter},
      {"-7<Enter>", 4, -10, 10, -7, keyEnter},
      {"150" "42<Enter>", 3, 1, 99, 42, keyEnter}, // full field taken, out of bounds
      {"99", 2, 0, 99, 99, '9'},                   // a full field ends the entry
      {"200<Enter><Esc>", 4, 0, 100, -1, keyEsc},  // Esc after a refusal keeps the value
      {"<A-N><Enter>", 4, 0, 999, 1, keyEnter},    // Alt+N's scan code is the digit 1
      {"99999<Enter>", 6, -32768, 32767, 0, keyEnter},  // not a 16-bit number: 0
  };
  for (const NumberCase& c : cases) {
    TestMachine m(c.keys);
    int16_t value = -1;
    readNumber(value, 30, 21, c.width, c.minimum, c.maximum);
    EXPECT_EQ(value, c.expected) << c.keys;
    EXPECT_EQ(lastKey.code, c.lastCode) << c.keys;
  }
}

// Verify the field's look while typing: right-aligned, cursor after the field.
TEST(NumberEntry, FieldIsRightAlignedWithTheCursorAfterIt) {
  TestMachine m("12<BS>3");  // the script ends while the field waits
  int16_t value = 0;
  EXPECT_EQ(exitStatusOf([&] { readNumber(value, 23, 20, 4, 0, 999); }), 3);
  EXPECT_EQ(textAs(23, 20, "  13 "), "  13 ");
  EXPECT_EQ(screenCell(23, 20).attr, 0x70);
  EXPECT_EQ(textScreen().cursorColumn, 27);
  EXPECT_EQ(textScreen().cursorRow, 20);
  EXPECT_TRUE(cursorVisible());
}

// Verify the status fields show the current point and edits keep the mode's key.
TEST(StatusFields, ShowAndEditTheCurrentPoint) {
  TestMachine m("250<Enter>" "<Esc>");
  trajectory.currentPoint = 2;
  trajectory.points[2].speed = 7;
  showSpeed();
  EXPECT_EQ(textAs(49, 20, "  7"), "  7");
  editPause();
  EXPECT_EQ(trajectory.points[2].pause, 250);
  EXPECT_EQ(lastKey.code, keyF1);
  showPause();
  EXPECT_EQ(textAs(24, 20, "250"), "250");
  EXPECT_FALSE(cursorVisible());
  lastKey.extended = true;
  editSpeed();  // Esc abandons the entry only
  EXPECT_EQ(trajectory.points[2].speed, 7);
  EXPECT_EQ(lastKey.code, keyF2);
  program.stepIncrement = 1000;
  showStepIncrement();
  EXPECT_EQ(textAs(48, 22, "1000"), "1000");
}

}  // namespace
