#include "trajectory/playback.h"

#include "interface/robot_interface.h"
#include "language/directives.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/screen.h"
#include "screen/dialogs.h"
#include "screen/keys.h"
#include "screen/layout.h"
#include "startup/program_state.h"
#include "startup/timing.h"
#include "trajectory/directive_exec.h"
#include "trajectory/store.h"

namespace {

constexpr int titlePlayback = 11;
constexpr int keyBarPlayback = 4;
constexpr int statusRow = 21;

// The loop point as a point that exists: a value read from a file may lie
// outside the trajectory.
int16_t loopTarget() {
  const Trajectory& t = trajectory;
  if (t.loopPoint < 0) return 0;
  return t.loopPoint > t.pointCount ? t.pointCount : t.loopPoint;
}

// The point to go to from `from`; a target outside the trajectory (from a
// directive file made for another one) counts as the following point.
int16_t followingPoint(int16_t from) {
  int16_t next = nextPoint(from);
  if (next < 0 || next > trajectory.pointCount) next = int16_t(from + 1);
  return next;
}

// pause tenths of a second; a negative value (from a file) waits nothing.
void waitPause(int16_t pause) {
  if (pause > 0) delayMs(uint32_t(pause) * 100);
}

// One move of the point loop, from the current point to the one the
// directives choose, at the speed of the point after the current one.
void playStep() {
  Trajectory& t = trajectory;
  const int16_t next = followingPoint(t.currentPoint);
  applySpeed(t.points[t.currentPoint + 1].speed);
  moveAllAxes(t.points[t.currentPoint].position, t.points[next].position);
  t.currentPoint = next;
  showPlaybackCounters();
  refreshDisplay();  // the counters move on screen while the run goes on
  waitPause(t.points[t.currentPoint].pause);
}

// Takes a waiting key, as a cycle's end does; true when it was Esc.
bool escapeTyped() {
  if (!keyPressed()) return false;
  readKeyCode();
  return lastKeyIsEsc();
}

// One cycle: the points up to the last, then straight back to the loop
// point with the timing of the last move. A cycle that starts at the last
// point only makes the return move. Returns true when the operator stopped
// a cycle that directives keep from ending: one that has made more moves
// than the trajectory has points takes the keys typed between its moves,
// and goes back to the loop point at once on Esc.
bool playCycle() {
  Trajectory& t = trajectory;
  bool stopped = false;
  for (int moves = 0; t.currentPoint < t.pointCount && !stopped; ++moves) {
    if (moves > t.pointCount) stopped = escapeTyped();
    if (!stopped) playStep();
  }
  const int16_t loop = loopTarget();
  moveAllAxes(t.points[t.currentPoint].position, t.points[loop].position);
  t.currentPoint = loop;
  showPlaybackCounters();
  return stopped;
}

// The cycle counter runs on through 32767 to -32768.
void countCycle() { program.cycleNumber = int16_t(uint16_t(program.cycleNumber) + 1); }

// F2: cycles until the count is reached or Esc is seen at a cycle's end.
void run() {
  program.cycleNumber = 0;
  do {
    resetPassCounts(trajectory.pointCount);  // "PASSAGE" counts start again each cycle
    countCycle();
    drawPlaybackStatus();
    if (!playCycle() && keyPressed()) readKeyCode();
  } while (!lastKeyIsEsc() && program.cycleNumber != program.cycleCount);
  lastKey = KeyCode{};
  drawKeyBar(keyBarPlayback);
}

}  // namespace

void runPlayback() {
  Trajectory& t = trajectory;
  showTitle(titlePlayback);
  program.cycleCount = 1;
  drawKeyBar(keyBarPlayback);
  program.cycleNumber = 0;
  t.currentPoint = 0;
  do {
    readExtendedKey();
    if (lastKeyIs(keyF1)) {
      readNumber(program.cycleCount, 30, 21, 4, 0, 9999);
      if (!lastKeyIsEsc()) drawKeyBar(keyBarPlayback);  // the count as the bar shows it
    } else if (lastKeyIs(keyF2)) {
      run();
    }
  } while (!lastKeyIsEsc());
  applySpeed(program.speedFactor);
  // From where the arm stands: point 0 when no run took place, else the
  // loop point (also after the cycle counter wrapped back through 0).
  moveAllAxes(t.points[t.currentPoint].position, t.points[0].position);
  t.currentPoint = 0;
  clearArea(workArea);
}

void drawPlaybackStatus() {
  clearArea(messageArea);
  writeAt(6, statusRow, "Point n° ");
  writeAt(30, statusRow, "Cycle n° ");
  showPlaybackCounters();
}

void showPlaybackCounters() {
  const Trajectory& t = trajectory;
  setReverseColours();
  writeAt(15, statusRow, rightAligned(t.currentPoint, 3) + " /" + rightAligned(t.pointCount, 3) + " ");
  writeAt(39, statusRow,
          rightAligned(program.cycleNumber, 3) + " /" + rightAligned(program.cycleCount, 3) + " ");
  setNormalColours();
  gotoXY(50, statusRow);
}
