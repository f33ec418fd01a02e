// Teaching by jogging: each point is jogged into place from a copy of the one
// before it; F3 keeps it and starts the next, Esc keeps it and ends.
#include "trajectory/teach.h"

#include "interface/robot_interface.h"
#include "screen/dialogs.h"
#include "screen/keys.h"
#include "screen/layout.h"
#include "trajectory/manual.h"
#include "trajectory/store.h"

namespace {

constexpr int keyBarTeaching = 2;
constexpr int alertPointLimit = 1;  // "On ne peut aller au-delà de 1000 points."

// Jogs one new point until F3 (next point) or Esc (end). After point 1000
// teaching ends as if Esc had been pressed.
void teachOnePoint() {
  appendPoint();
  showPause();
  showSpeed();
  {
    // F4 (Cartesian teaching) is offered only here, under key bar 2.
    TeachingByJoggingScope jogging;
    do manualControl();
    while (!lastKeyIsEsc() && !lastKeyIs(keyF3));
  }
  if (trajectory.currentPoint >= maxPoints) {
    lastKey.code = keyEsc;
    showMessage(alertPointLimit);
  }
}

}  // namespace

void teachMode() {
  Trajectory& t = trajectory;
  drawKeyBar(keyBarTeaching);
  drawJogScreen();
  t.currentPoint = 0;
  t.pointCount = 0;
  clearStartPoint();
  showJogAxes();
  do teachOnePoint();
  while (!lastKeyIsEsc());
  // The point being jogged when teaching ended is the last one kept.
  t.pointCount = t.currentPoint;
  clearArea(messageArea);
  moveAllAxes(currentPointRecord().position, t.points[0].position);
  t.currentPoint = 0;
  clearArea(workArea);
}
