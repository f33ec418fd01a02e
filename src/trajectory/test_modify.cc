#include "trajectory/test_modify.h"

#include <string>

#include "interface/robot_interface.h"
#include "screen/dialogs.h"
#include "screen/keys.h"
#include "screen/layout.h"
#include "startup/program_state.h"
#include "startup/startup.h"
#include "startup/timing.h"
#include "trajectory/manual.h"
#include "trajectory/store.h"
#include "trajectory/test_cartesian.h"

namespace {

// Screen titles of the mode and of its keys.
constexpr int titleTest = 4, titleNext = 5, titlePrevious = 6, titleSpeed = 7, titleModify = 8,
              titleAdd = 9, titleDelete = 10, titleLoopPoint = 17;
constexpr int keyBarTest = 6, keyBarJogEdit = 12;
// Alerts of the mode.
constexpr int alertNoTrajectory = 0, alertPointLimit = 1, alertLastPoint = 2, alertFirstPoint = 3,
              alertDeletePointZero = 4, alertModifyPointZero = 5;

constexpr int questionRow = 21;

// Moves the arm from the current point to point `to`, which becomes current.
void goToPoint(int to) {
  Trajectory& t = trajectory;
  moveAllAxes(currentPointRecord().position, t.points[to].position);
  t.currentPoint = int16_t(to);
}

void previousPoint() {
  showTitle(titlePrevious);
  if (trajectory.currentPoint >= 1) goToPoint(trajectory.currentPoint - 1);
  else showMessage(alertFirstPoint);
}

void followingPoint() {
  showTitle(titleNext);
  if (trajectory.currentPoint < trajectory.pointCount) goToPoint(trajectory.currentPoint + 1);
  else showMessage(alertLastPoint);
}

// F3. Esc typed in the question leaves the loop point and ends the mode.
void askLoopPoint() {
  showTitle(titleLoopPoint);
  if (trajectory.pointCount == 0) {
    showMessage(alertNoTrajectory);
    return;
  }
  clearArea(messageArea);
  writeAt(5, questionRow, "Veuillez indiquer le nouveau point de rebouclage : ");
  readNumber(trajectory.loopPoint, 57, questionRow, 4, 0, trajectory.pointCount);
}

// F4: the global speed; every point's speed moves by the same amount. Esc
// typed in the question keeps the speed (a shift by 0) and ends the mode.
void askGlobalSpeed() {
  showTitle(titleSpeed);
  clearArea(messageArea);
  writeAt(5, questionRow, "Veuillez indiquer la nouvelle vitesse  (comprise entre 1 et 99)  : ");
  const int16_t old = program.speedFactor;
  readNumber(program.speedFactor, 70, questionRow, 3, 1, 99);
  shiftSpeeds(program.speedFactor - old);
  applySpeed(program.speedFactor);
}

// F5: the arm goes to the point before, which becomes the current one.
void deletePoint() {
  showTitle(titleDelete);
  if (trajectory.currentPoint >= 1) {
    confirmYesNo(4, 3);
    if (confirmed()) {
      clearArea(messageArea);
      moveAllAxes(currentPointRecord().position, trajectory.points[trajectory.currentPoint - 1].position);
      deleteCurrent();
    }
  } else {
    showMessage(alertDeletePointZero);
  }
  lastKey.code = 0;
}

// Jogs the current point under key bar 12 until Esc; F3 only keeps the point.
void jogPoint(bool showingSpeed) {
  drawKeyBar(keyBarJogEdit);
  drawJogScreen();
  showPause();
  if (showingSpeed) showSpeed();
  do manualControl();
  while (!lastKeyIsEsc());
}

// After a mode of its own the whole test screen is drawn again.
void backToTestScreen() {
  lastKey.code = 0;
  clearArea(workArea);
  drawTestHeader();
}

// F6: a copy of the current point after it, entered at once; it cannot be
// cancelled. Refused when point 1000 exists already.
void addPoint() {
  showTitle(titleAdd);
  if (!insertAfterCurrent()) {
    showMessage(alertPointLimit);
  } else {
    // A copy of point 0, whose speed is 0, would be played at the slowest
    // step delay there is: it takes the speed a newly taught point gets.
    TrajectoryPoint& point = currentPointRecord();
    if (point.speed < 1) point.speed = program.speedFactor;
    chooseEntryMode();
    if (program.cartesianTeaching) cartesianAddPoint();
    else jogPoint(false);
  }
  backToTestScreen();
}

// F7: the current point, never point 0.
void modifyPoint() {
  showTitle(titleModify);
  if (trajectory.currentPoint >= 1) {
    chooseEntryMode();
    if (program.cartesianTeaching) cartesianModifyPoint();
    else jogPoint(true);
  } else {
    showMessage(alertModifyPointZero);
  }
  backToTestScreen();
}

// Acts on one extended key; keys without a meaning here only redraw.
void actOnKey() {
  switch (lastKey.code) {
    case keyF1: previousPoint(); break;
    case keyF2: followingPoint(); break;
    case keyF3: askLoopPoint(); break;
    case keyF4: askGlobalSpeed(); break;
    case keyF5: deletePoint(); break;
    case keyF6: addPoint(); break;
    case keyF7: modifyPoint(); break;
    default: break;
  }
}

}  // namespace

void testAndModify() {
  clearArea(workArea);
  drawTestHeader();
  do {
    showTitle(titleTest);
    drawKeyBar(keyBarTest);
    showTestStatus();
    showAllAxes();
    readExtendedKey();
    actOnKey();
  } while (!lastKeyIsEsc());
  moveAllAxes(currentPointRecord().position, trajectory.points[0].position);
  trajectory.currentPoint = 0;
  clearArea(workArea);
}

void drawTestHeader() {
  setNormalColours();
  writeAt(6, 4, "Point N°               Point de rebouclage :           Vitesse : ");
  writeAt(2, 5, repeated("─", 78));
}

void showTestStatus() {
  const Trajectory& t = trajectory;
  setCursorShape(31, 31);
  setReverseColours();
  writeAt(15, 4, rightAligned(t.currentPoint, 3) + " /");
  writeAt(20, 4, rightAligned(t.pointCount, 3) + " ");
  writeAt(51, 4, rightAligned(t.loopPoint, 3) + " ");
  writeAt(71, 4, rightAligned(program.speedFactor, 4) + " ");
  setNormalColours();
}

void showAllAxes() {
  const AxisPositions& position = currentPointRecord().position;
  for (int c = 0; c < 6; ++c) {
    const int row = 7 + 2 * c;
    setNormalColours();
    writeAt(23, row, "Axe " + std::to_string(c + 1));
    setReverseColours();
    writeAt(30, row, rightAligned(position[c], 6) + " ");
  }
  setNormalColours();
}
