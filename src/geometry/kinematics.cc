#include "geometry/kinematics.h"

#include <cmath>

#include "geometry/cartesian_entry.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "platform/speaker.h"
#include "screen/layout.h"
#include "startup/program_state.h"
#include "trajectory/store.h"

namespace {

constexpr double linkSquared = linkLength * linkLength;  // 26244
constexpr int warningColumn = 40, warningRow = 5;
constexpr int blinking = 16;  // added to a foreground colour
constexpr int warningTone = 600, warningMs = 500;  // Hz, milliseconds

double toDegrees(double radians) { return radians * 180 / conversionPi; }

// Elbow and first-link angles, in degrees, for a target in the first quadrant
// (ax, ay >= 0, reach already checked), by the law of cosines for two equal
// links.
ArmAngles solveFirstQuadrant(double ax, double ay) {
  double ce = (ax * ax + ay * ay - linkSquared - linkSquared) / (2 * linkSquared);
  double elbow = arcCosine(ce);
  if (elbow == 0) elbow = smallestElbowAngle;  // fully stretched
  double num = linkLength * ay + linkLength * ay * std::cos(elbow) - linkLength * ax * std::sin(elbow);
  double den = linkLength * ax + linkLength * ax * std::cos(elbow) + linkLength * ay * std::sin(elbow);
  ArmAngles angles{toDegrees(std::atan(num / den)), toDegrees(elbow)};
  // The one target whose tangent is unsafe to trust: first link along X, second along Y.
  if (ax == linkLength && ay == linkLength) angles = {0, 90};
  return angles;
}

// Mirrors the first-quadrant solution into the quadrant of (x, y): across
// the X axis for y < 0, across the Y axis for x < 0 (both: through the
// origin). A mirror reverses the sense of the bend, two of them keep it.
ArmAngles intoQuadrant(ArmAngles a, int x, int y) {
  if (x >= 0 && y < 0) return {-a.firstLink, -a.elbow};
  if (x < 0 && y >= 0) return {180 - a.firstLink, -a.elbow};
  if (x < 0 && y < 0) return {a.firstLink - 180, a.elbow};
  return a;
}

// The same direction of the first link, taken within half a turn of `centre`.
double withinHalfTurnOf(double degrees, double centre) {
  while (degrees - centre > 180) degrees -= 360;
  while (degrees - centre <= -180) degrees += 360;
  return degrees;
}

// Refusal of a joint limit: the warning, then the joint's mark on the next row.
void refuseJointLimit(const char* mark) {
  warnOutOfReach();
  // Under the warning, so that the frame at column 1 stays whole.
  gotoXY(warningColumn, warningRow + 1);
  writeLine(mark);
}

}  // namespace

double arcCosine(double ce) {
  if (ce == 0) return 0;
  double angle = std::atan(std::sqrt(1 - ce * ce) / ce);
  return ce < 0 ? angle + conversionPi : angle;
}

ArmAngles solveHorizontal(int x, int y, double firstLinkCentre) {
  ArmAngles a = intoQuadrant(solveFirstQuadrant(std::abs(x), std::abs(y)), x, y);
  // Only a target behind the arm needs its first link taken within the joint's
  // travel; in front of it the solved angle is the one to step to, whatever
  // the corrections.
  if (x < 0) a.firstLink = withinHalfTurnOf(a.firstLink, firstLinkCentre);
  return a;
}

int16_t roundToSteps(double value) { return int16_t(std::lround(value)); }

void warnOutOfReach() {
  setColours(0 + blinking, 7);
  gotoXY(warningColumn, warningRow);
  writeLine("Posistion hors d'atteinte");
  setNormalColours();
  toneOn(warningTone);
  delayMs(warningMs);
  toneOff();
  program.targetReachable = false;
}

void cartesianToJoints() {
  CartesianTarget& target = cartesianTarget;
  program.targetReachable = true;

  double ax = std::abs(target.targetX), ay = std::abs(target.targetY);
  double reach = std::sqrt(ax * ax + ay * ay);
  if (reach < smallestReach || reach > largestReach) return warnOutOfReach();
  if (target.targetZ > highestZ || target.targetZ < 0) return warnOutOfReach();

  // The POSITION.INI corrections of the first and second link, in degrees.
  const double c2 = program.referenceCorrections[1], c3 = program.referenceCorrections[2];
  // The first link's travel, c2 +- (90 - c2) after the correction, is centred on c2.
  ArmAngles a = solveHorizontal(target.targetX, target.targetY, c2);
  double firstLink = a.firstLink - c2;
  double secondLink = a.firstLink + a.elbow + c3;  // direction from the X axis
  if (std::abs(firstLink) > firstLinkLimit - c2) return refuseJointLimit("TAT");
  if (std::abs(secondLink) > secondLinkLimit - c2 - c3) return refuseJointLimit("TOT");

  target.targetZ = int16_t(target.targetZ - highestZ);
  int16_t s1 = roundToSteps(firstLink / degreesPerStep);
  int16_t s2 = roundToSteps(secondLink / degreesPerStep);
  int16_t s0 = roundToSteps(target.targetZ / zUnitsPerStep);
  int16_t s3 = roundToSteps(target.handAngle / degreesPerStep);

  Trajectory& t = trajectory;
  int standing = t.modifyCurrentPoint || t.currentPoint == 0 ? t.currentPoint : t.currentPoint - 1;
  t.moveOrigin = t.points[standing].position;
  TrajectoryPoint& point = t.points[t.currentPoint];
  point.position = AxisPositions{{s0, s1, s2, s3, 0, program.handOpening}};
  point.x = target.targetX;
  point.y = target.targetY;
  point.z = target.targetZ;
}
