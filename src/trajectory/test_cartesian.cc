#include "trajectory/test_cartesian.h"

#include "geometry/cartesian_entry.h"
#include "geometry/kinematics.h"
#include "interface/robot_interface.h"
#include "screen/dialogs.h"
#include "screen/keys.h"
#include "screen/layout.h"
#include "startup/program_state.h"
#include "trajectory/store.h"
#include "trajectory/teach.h"

namespace {

constexpr int keyBarEntry = 14, keyBarRefused = 5, keyBarModify = 13;

// Clears the Cartesian screen and shows the values of `point`.
void drawCartesianScreen(int point) {
  clearArea(workArea);
  clearArea(messageArea);
  drawCartesianPanel();
  int current = trajectory.currentPoint;
  trajectory.currentPoint = int16_t(point);
  showCartesianValues();
  trajectory.currentPoint = int16_t(current);
}

// Converts a complete entry and, when the target is in reach, moves the arm
// there from where it stands. Returns whether it was reached.
bool reachTypedTarget() {
  cartesianToJoints();
  if (!program.targetReachable) return false;
  moveAllAxes(trajectory.moveOrigin, currentPointRecord().position);
  return true;
}

// Key bar 5 after a target: F1 (the code 59, also ";") or Esc.
void waitModificationOrEnd() {
  showCartesianValues();
  drawKeyBar(keyBarRefused);
  do readKeyCode();
  while (lastKey.code != keyF1 && lastKey.code != keyEsc);
}

// An abandoned entry starts again for the same point.
bool entryAbandoned() {
  if (!lastKeyIsEsc()) return false;
  clearEntryWindow();
  lastKey.code = 0;
  return true;
}

// F3 of the modification: targets for the current point until Esc at bar 5.
// An abandoned entry also goes to bar 5, where F1 types again and Esc ends.
void retypeCoordinates() {
  do {
    drawKeyBar(keyBarModify);
    showPause();
    enterCartesianTarget();
    if (!entryAbandoned()) reachTypedTarget();
    waitModificationOrEnd();
  } while (!lastKeyIsEsc());
}

}  // namespace

void cartesianAddPoint() {
  Trajectory& t = trajectory;
  const bool modifyOnEntry = t.modifyCurrentPoint;
  t.modifyCurrentPoint = false;  // the arm stands at the point before the new one
  drawCartesianScreen(t.currentPoint - 1);
  do {
    drawKeyBar(keyBarEntry);
    enterCartesianTarget();
    if (entryAbandoned()) continue;
    if (reachTypedTarget()) t.modifyCurrentPoint = true;  // now it stands at the new one
    waitModificationOrEnd();
  } while (!lastKeyIsEsc());
  t.modifyCurrentPoint = modifyOnEntry;
}

void cartesianModifyPoint() {
  Trajectory& t = trajectory;
  const bool modifyOnEntry = t.modifyCurrentPoint;
  t.modifyCurrentPoint = true;  // the arm stands at the point being modified
  drawCartesianScreen(t.currentPoint);
  do {
    drawKeyBar(keyBarModify);
    showPause();
    showSpeed();
    do readKeyCode();
    while (lastKey.code != keyF1 && lastKey.code != keyF2 && lastKey.code != keyF3 &&
           lastKey.code != keyEsc);
    if (lastKey.code == keyF1) editPause();
    else if (lastKey.code == keyF2) editSpeed();
    else if (lastKey.code == keyF3) retypeCoordinates();
  } while (!lastKeyIsEsc());
  t.modifyCurrentPoint = modifyOnEntry;
}
