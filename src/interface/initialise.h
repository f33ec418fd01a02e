// The initialisation screen: bringing the arm to its reference position,
// automatically by the edges of its sensors (sensor-equipped card) or by
// jogging it there by hand.
#pragma once
#include <cstdint>

// POSITION.INI: six little-endian signed 16-bit integers, only the first 12
// bytes are read: five geometry corrections, then the hand opening.
constexpr const char* positionFileName = "POSITION.INI";
constexpr int positionRecordSize = 12;

// The initialisation screen, run at start-up and by the main menu's F5. On
// return lastKey is Esc exactly when the operator left the screen with Esc
// (never without sensors, never when targetReachable is false).
void initialiseArm();

// One automatic search: shows "Initialisation automatique du robot ...",
// drives the sensed channels to their edges and, when POSITION.INI was
// present at start-up, reads it. Returns false when the search did not
// finish (Esc, or the step limit); POSITION.INI is then not read and
// robotInterface.referencePending holds the sensors that never changed.
bool autoInitialise();

// The manual initialisation: clears point 0 and runs the jog loop under key
// bar 16 until F2 "Mémorisation", F3 or Esc; `withTitle` also shows the
// initialisation title (the screen without sensors has no other).
void manualInitialisation(bool withTitle);

// Keyboard checks during the automatic search: one every this many passes.
constexpr long referenceKeyCheckPasses = 32;
