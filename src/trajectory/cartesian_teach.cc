// Teaching by Cartesian entry: each point is typed as a target, converted to
// step counts and reached with one coordinated move.
#include "geometry/cartesian_entry.h"
#include "geometry/kinematics.h"
#include "interface/robot_interface.h"
#include "screen/dialogs.h"
#include "screen/keys.h"
#include "screen/layout.h"
#include "startup/program_state.h"
#include "trajectory/manual.h"
#include "trajectory/store.h"
#include "trajectory/teach.h"

namespace {

constexpr int alertPointLimit = 1;  // "On ne peut aller au-delà de 1000 points."
constexpr int keyBarEntry = 14, keyBarRefused = 5, keyBarCartesian = 10, keyBarJog = 2;

// Gives up the point whose entry was abandoned or refused. A new point is
// dropped, the arm standing at the one before it; a point being replaced
// (after F3) is kept as it was, since the arm stands on it.
void dropTypedPoint() {
  Trajectory& t = trajectory;
  if (!t.modifyCurrentPoint && t.currentPoint > 0) --t.currentPoint;
  t.pointCount = t.currentPoint;
}

// The status fields of key bar 10; teaching started from the jog screen
// leaves the pause field empty until it is edited.
void drawCartesianKeyBar(bool withPause) {
  drawKeyBar(keyBarCartesian);
  if (withPause) showPause();
  showSpeed();
}

// F4: the next entry fills a new point while the arm stays at this one.
// After point 1000 teaching ends with alert 1.
void startNextPoint() {
  Trajectory& t = trajectory;
  if (t.currentPoint >= maxPoints) {
    lastKey.code = keyEsc;
    showMessage(alertPointLimit);
    return;
  }
  ++t.currentPoint;
  t.pointCount = t.currentPoint;
  t.modifyCurrentPoint = false;
}

// The arm goes to the converted point; then the keys of bar 10 until one of
// them ends the point: F3 (replace it), F4 (next point), F5 (jogging) or Esc.
void keepReachedPoint(bool withPause) {
  TrajectoryPoint& point = currentPointRecord();
  moveAllAxes(trajectory.moveOrigin, point.position);
  showCartesianValues();
  point.pause = 0;
  point.speed = program.speedFactor;
  drawCartesianKeyBar(withPause);
  for (;;) {
    readKeyCode();
    if (lastKeyIsEsc()) return;
    if (!lastKey.extended) continue;
    switch (lastKey.code) {
      case keyF1:
        editPause();
        showPause();
        break;
      case keyF2:
        editSpeed();
        showSpeed();
        break;
      case keyF3:
        trajectory.modifyCurrentPoint = true;
        return;
      case keyF4:
        startNextPoint();
        return;
      case keyF5:
        // Jogging would start a point after this one: none after 1000.
        if (trajectory.currentPoint < maxPoints) return jogFromCartesian();
        showMessage(alertPointLimit);
        drawCartesianKeyBar(withPause);
        break;
      default:
        break;
    }
  }
}

// A refused target: F1 types the same point again, Esc ends teaching without it.
void afterRefusedTarget() {
  drawKeyBar(keyBarRefused);
  do readKeyCode();
  while (lastKey.code != keyF1 && lastKey.code != keyEsc);
  if (lastKeyIsEsc()) dropTypedPoint();
  trajectory.pointCount = trajectory.currentPoint;
}

// Jogging from a Cartesian teaching is teaching by jogging (key bar 2, where
// F4 offers Cartesian entry again) for as long as it lasts; the caller's
// setting comes back afterwards, even when the program ends inside.
struct JoggingWhileTeaching {
  bool before = teachingByJogging;
  JoggingWhileTeaching() { teachingByJogging = true; }
  ~JoggingWhileTeaching() { teachingByJogging = before; }
  JoggingWhileTeaching(const JoggingWhileTeaching&) = delete;
  JoggingWhileTeaching& operator=(const JoggingWhileTeaching&) = delete;
};

// The loop both Cartesian teachings share. It ends with lastKey Esc and
// pointCount the last point kept; the arm stands at the current point.
void cartesianTeachingLoop(bool withPause) {
  do {
    drawKeyBar(keyBarEntry);
    enterCartesianTarget();
    if (lastKeyIsEsc()) {
      // Abandoning the entry ends teaching without the point being typed.
      clearEntryWindow();
      dropTypedPoint();
      return;
    }
    cartesianToJoints();
    if (program.targetReachable)
      keepReachedPoint(withPause);
    else
      afterRefusedTarget();
  } while (!lastKeyIsEsc());
  trajectory.pointCount = trajectory.currentPoint;
}

}  // namespace

void drawCartesianPanel() {
  setNormalColours();
  for (int row = 4; row <= 18; ++row) writeAt(16, row, "│");
  writeAt(2, 5, "Point N°");
  writeAt(3, 10, "X = ");
  writeAt(3, 12, "Y = ");
  writeAt(3, 14, "Z = ");
}

void showCartesianValues() {
  const TrajectoryPoint& point = currentPointRecord();
  setReverseColours();
  writeAt(10, 5, rightAligned(trajectory.currentPoint, 5));
  writeAt(10, 10, rightAligned(point.x, 5));
  writeAt(10, 12, rightAligned(point.y, 5));
  writeAt(10, 14, rightAligned(point.z, 5));
  setNormalColours();
}

void cartesianProgramming() {
  Trajectory& t = trajectory;
  t.modifyCurrentPoint = false;
  t.currentPoint = 0;
  clearStartPoint();
  showCartesianValues();
  t.currentPoint = 1;
  t.pointCount = 1;
  drawCartesianPanel();
  cartesianTeachingLoop(true);
  t.pointCount = t.currentPoint;
  t.modifyCurrentPoint = false;
  clearArea(messageArea);
  moveAllAxes(currentPointRecord().position, t.points[0].position);
  t.currentPoint = 0;
  clearArea(workArea);
}

void cartesianTeach() {
  Trajectory& t = trajectory;
  if (t.currentPoint >= maxPoints) {
    // The jogged point is point 1000: there is no room for a typed one.
    lastKey.code = keyEsc;
    showMessage(alertPointLimit);
    t.pointCount = t.currentPoint;
    return;
  }
  t.modifyCurrentPoint = false;
  clearArea(workArea);
  clearArea(messageArea);
  drawCartesianPanel();
  showCartesianValues();
  ++t.currentPoint;  // the jogged point stays; the first typed point follows it
  cartesianTeachingLoop(false);
  t.pointCount = t.currentPoint;
  t.modifyCurrentPoint = false;
}

void jogFromCartesian() {
  Trajectory& t = trajectory;
  JoggingWhileTeaching jogging;
  drawKeyBar(keyBarJog);
  drawJogScreen();
  do {
    appendPoint();
    showPause();
    showSpeed();
    do manualControl();
    while (!lastKeyIsEsc() && !lastKeyIs(keyF3));
    if (t.currentPoint >= maxPoints) {
      lastKey.code = keyEsc;
      showMessage(alertPointLimit);
    }
  } while (!lastKeyIsEsc());
  t.pointCount = t.currentPoint;
}
