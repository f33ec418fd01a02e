// The trajectory store: 1001 points, the last point, the current point and
// the loop point, with the few operations several modes share.
#pragma once
#include <cstdint>
#include "interface/robot_interface.h"

constexpr int16_t maxPoints = 1000;           // highest point number
constexpr int16_t unknownCoordinate = 9999;   // x, y, z of a point set by jogging

// One point: eleven signed 16-bit values, in the order of the trajectory file.
struct TrajectoryPoint {
  AxisPositions position;  // step counts from the reference position
  int16_t x = 0, y = 0, z = 0;  // Cartesian entry, or unknownCoordinate
  int16_t pause = 0;       // tenths of a second waited at the point
  int16_t speed = 0;       // delay multiplier of the move towards the point
  bool operator==(const TrajectoryPoint&) const = default;
};

struct Trajectory {
  TrajectoryPoint points[maxPoints + 1];
  int16_t pointCount = 0;    // number of the last point; 0 = no trajectory
  int16_t currentPoint = 0;  // point being taught, shown or edited
  int16_t loopPoint = 0;     // where playback returns after the last point
  bool modifyCurrentPoint = false;  // the next Cartesian conversion replaces the current point
  AxisPositions moveOrigin;  // where the arm stands before a Cartesian move
};
extern Trajectory trajectory;

inline TrajectoryPoint& currentPointRecord() { return trajectory.points[trajectory.currentPoint]; }

void resetTrajectory();
void clearStartPoint();
void appendPoint();
// Refused (returns false, nothing changes) when point 1000 exists already.
bool insertAfterCurrent();
void deleteCurrent();
void shiftSpeeds(int delta);
