#include "trajectory/store.h"

#include "startup/program_state.h"

Trajectory trajectory;

void resetTrajectory() { trajectory = Trajectory{}; }

void clearStartPoint() { trajectory.points[0] = TrajectoryPoint{}; }

void appendPoint() {
  Trajectory& t = trajectory;
  ++t.currentPoint;
  TrajectoryPoint& point = t.points[t.currentPoint];
  point.pause = 0;
  point.speed = program.speedFactor;
  point.position = t.points[t.currentPoint - 1].position;
}

bool insertAfterCurrent() {
  Trajectory& t = trajectory;
  if (t.pointCount >= maxPoints) return false;
  ++t.pointCount;
  ++t.currentPoint;
  for (int i = t.pointCount; i >= t.currentPoint; --i) t.points[i] = t.points[i - 1];
  t.points[t.currentPoint].pause = 0;
  return true;
}

void deleteCurrent() {
  Trajectory& t = trajectory;
  if (t.currentPoint < 1) return;
  for (int i = t.currentPoint; i < t.pointCount; ++i) t.points[i] = t.points[i + 1];
  --t.currentPoint;
  --t.pointCount;
}

// Speeds have no upper bound of their own, but a 16-bit speed pushed past
// 32767 stays the slowest rather than wrapping round to a negative one.
void shiftSpeeds(int delta) {
  for (int i = 1; i <= trajectory.pointCount; ++i) {
    int speed = trajectory.points[i].speed + delta;
    trajectory.points[i].speed = int16_t(speed <= 0 ? 1 : speed > 32767 ? 32767 : speed);
  }
}
