// Entry of a Cartesian target: X, Y, Z, the hand angle and the hand opening,
// typed in a window to the right of the Cartesian panel.
#pragma once
#include <cstdint>

// The last complete Cartesian entry. The fifth value, the hand opening, is
// program.handOpening (startup/program_state.h), because the automatic
// initialisation sets it from POSITION.INI as well.
struct CartesianTarget {
  int16_t targetX = 0;    // -400 .. 400 as typed
  int16_t targetY = 0;    // -400 .. 400 as typed
  int16_t targetZ = 0;    // 0 .. 700 as typed; lowered by 178 after a conversion
  double handAngle = 0.0; // degrees, -46 .. 136: 0 = hand vertical, 90 = horizontal
};
extern CartesianTarget cartesianTarget;

// The entry window, in absolute screen positions.
constexpr int entryWindowLeft = 20, entryWindowTop = 5;
constexpr int entryWindowRight = 79, entryWindowBottom = 18;

// Asks for the five values in the entry window, each checked against its
// range while typed. Only a complete entry is stored; then the whole screen
// is the active window again and the cursor is hidden. Esc at any field
// returns at once with lastKey Esc, nothing stored and the entry window
// still active (the caller clears it with clearEntryWindow).
void enterCartesianTarget();

// Blanks the entry window in the normal colours and makes the whole screen
// the active window again.
void clearEntryWindow();

// Tests: forget every earlier entry.
void resetCartesianTarget();
