/*
 * Prompts for five numbers in a table-driven loop, holds them in local variables and copies them
 * to the shared cartesianTarget and program.handOpening once the last field is done;
 * cartesianToJoints later reads both. Leaving early keeps the entry window active, so
 * clearEntryWindow must follow to restore the whole screen.
 */
#include "geometry/cartesian_entry.h"

#include "platform/screen.h"
#include "screen/dialogs.h"
#include "screen/keys.h"
#include "screen/layout.h"
#include "startup/program_state.h"
#include "startup/startup.h"

CartesianTarget cartesianTarget;

namespace {

// One field of the entry: its prompt and where its number is typed, in
// positions relative to the entry window.
struct EntryField {
  int promptRow;
  const char* prompt;
  int numberColumn;
  int minimum, maximum;
};

constexpr int promptColumn = 2, fieldWidth = 6;

// Row order fixes the meaning of typed[0] to typed[4]. The ranges only bound the typing: Z = 500
// passes here, yet cartesianToJoints refuses anything above 178.
constexpr EntryField entryFields[] = {
    {1, "X = ", 6, -400, 400},
    {3, "Y = ", 6, -400, 400},
    {5, "Z = ", 6, 0, 700},
    {8, "Angle de la main ( 0: Vert.  90: Horiz.) : ", 46, -46, 136},
    {10, "Ouverture de la main ( -300 < x <  5600 ) : ", 46, -300, 5600},
};
constexpr int fieldCount = sizeof entryFields / sizeof entryFields[0];

void useWholeScreen() { setWindow(1, 1, screenColumns, screenRows - 1); }

}  // namespace

void enterCartesianTarget() {
  setNormalColours();
  setWindow(entryWindowLeft, entryWindowTop, entryWindowRight, entryWindowBottom);
  clearWindow();
  // Working copies: nothing of an earlier entry is shown or kept as a default.
  int16_t typed[fieldCount] = {};
  for (int i = 0; i < fieldCount; ++i) {
    const EntryField& field = entryFields[i];
    gotoXY(promptColumn, field.promptRow);
    writeText(field.prompt);
    readNumber(typed[i], field.numberColumn, field.promptRow, fieldWidth, field.minimum, field.maximum);
    // Tested after each field and before any store, so Esc on the fifth also discards the first
    // four.
    if (lastKey.code == keyEsc) return;
  }
  cartesianTarget.targetX = typed[0];
  cartesianTarget.targetY = typed[1];
  cartesianTarget.targetZ = typed[2];
  cartesianTarget.handAngle = typed[3];
  program.handOpening = typed[4];
  useWholeScreen();
  setCursorShape(31, 31);
}

void clearEntryWindow() {
  setNormalColours();
  setWindow(entryWindowLeft, entryWindowTop, entryWindowRight, entryWindowBottom);
  clearWindow();
  useWholeScreen();
}

// Leaves program.handOpening as it was.
void resetCartesianTarget() { cartesianTarget = CartesianTarget{}; }
