// Manual axis control: the jog loop with which the operator moves the arm
// axis by axis from the keyboard, and the jog screen with its legend.
//
// Every jog key moves one channel (or the two wrist motors together) by
// `program.stepIncrement` steps with moveSingleAxis and adds the same amount
// to the current point's position, so the current point always holds where
// the arm stands.
#pragma once
#include <cstdint>
#include <string>

// Bounds of channel 5 (the fingers) once the arm has been referenced
// automatically, in steps from the reference position.
constexpr int16_t gripperLowLimit = -300;
constexpr int16_t gripperHighLimit = 5600;

// Where the jog screen's legend starts (column, row).
constexpr int legendColumn = 29;
constexpr int legendRow = 7;

// True while the jog loop runs under key bar 2, i.e. while teaching by
// jogging: only then does F4 switch to Cartesian teaching. Teach mode sets it
// around each of its manualControl calls (directly or with the scope below)
// and clears it after; test mode's jogging and the manual initialisation
// leave it false, so F4 cannot replace points there without a confirmation.
// It also tells manualControl which key bar to redraw after a refused jog
// (2 while teaching, 16 during the manual initialisation, 12 otherwise).
extern bool teachingByJogging;

// Sets teachingByJogging for the lifetime of the object, and clears it again
// even when the program ends inside the loop.
struct TeachingByJoggingScope {
  TeachingByJoggingScope() { teachingByJogging = true; }
  ~TeachingByJoggingScope() { teachingByJogging = false; }
  TeachingByJoggingScope(const TeachingByJoggingScope&) = delete;
  TeachingByJoggingScope& operator=(const TeachingByJoggingScope&) = delete;
};

// The jog loop on the current point. Returns when the operator pressed F3
// (lastKey code 61, extended; also F2 during the manual initialisation) or
// Esc; the current point's x, y and z are then unknownCoordinate.
void manualControl();

// The jog screen in the work area: axis panel, legend and step increment.
// Callers draw their key bar and showPause themselves.
void drawJogScreen();
// The fixed labels of the jog screen.
void drawAxisPanel();
// The current point's number and channels 0, 1, 2, 3 and 5 in reverse video.
void showJogAxes();

