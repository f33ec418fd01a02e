// Inverse kinematics: a typed Cartesian target becomes the six channel step
// counts of the current trajectory point.
//
// The arm as the conversion sees it: channel 0 lifts the whole arm (Z),
// channel 1 turns the first of two equal horizontal links, channel 2 sets the
// direction of the second link measured from the X axis (not from the first
// link), channel 3 sets the hand angle, channel 4 (the second wrist motor) is
// 0 and channel 5 is the gripper opening in steps.
#pragma once
#include <cstdint>

constexpr double linkLength = 162;          // each horizontal link, in X/Y units
constexpr double smallestReach = 140;       // nearer to the axis is refused
constexpr double largestReach = 2 * linkLength;
constexpr int highestZ = 178;               // Z units; z is stored lowered by it
constexpr double conversionPi = 3.1415927;  // the value the arm was calibrated with
constexpr double smallestElbowAngle = 0.000001;  // radians; stands in for exactly 0
constexpr double firstLinkLimit = 90;       // degrees
constexpr double secondLinkLimit = 194;     // degrees
// Degrees per step of channels 1, 2, 3, and Z units per step of channel 0.
// These are the 40-bit-mantissa values of 0.0281 and 0.0212 the arm's
// calibration was computed with, which doubles hold exactly.
constexpr double degreesPerStep = 0x1.cc63f14120000p-6;
constexpr double zUnitsPerStep = 0x1.5b573eab36000p-6;

// Directions of the two links for a horizontal target, in degrees from the
// X axis towards the Y axis, before the POSITION.INI corrections.
struct ArmAngles {
  double firstLink = 0;   // theta 1
  double elbow = 0;       // bend of the second link relative to the first
};

// Angle in radians whose cosine is `ce`, for -1 < ce <= 1; 0 for ce = 0
// (arguments reaching it lie between -0.627 and 1).
double arcCosine(double ce);

// The link angles that put the hand at (x, y), any quadrant: the target
// (|x|, |y|) is solved and its solution mirrored into the target's quadrant.
// For x < 0 the first-link angle is taken in the turn centred on
// `firstLinkCentre` (degrees), the middle of that joint's travel; for x >= 0
// it is the solved angle as it is. No reach or limit check.
ArmAngles solveHorizontal(int x, int y, double firstLinkCentre);

// Nearest integer, halves away from zero, as a step count.
int16_t roundToSteps(double value);

// Converts cartesianTarget for the current point (trajectory/store.h).
// Reachable: fills the point's position, x, y, z and moveOrigin, lowers
// targetZ by 178 and leaves program.targetReachable true. Otherwise shows
// warnOutOfReach and changes nothing but targetReachable (false). When
// modifyCurrentPoint is clear, currentPoint must be at least 1. No motion.
void cartesianToJoints();

// The blinking "Posistion hors d'atteinte" at column 40 of row 5 with a
// 600 Hz tone of 500 ms; clears program.targetReachable.
void warnOutOfReach();
