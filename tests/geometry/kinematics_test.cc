// The conversion of a typed Cartesian target into the six step counts of a
// point: exact counts, refusals, and the geometry of every quadrant.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/cartesian_entry.h"
#include "geometry/kinematics.h"
#include "platform/screen.h"
#include "startup/program_state.h"
#include "support/test_machine.h"
#include "trajectory/store.h"

namespace {

constexpr double pi = 3.14159265358979323846;

struct Target {
  int x, y, z, angle, opening;
};

// A new point 1 after a point 0 with recognisable counts; moveOrigin and
// point 1 hold values no conversion produces.
void prepareNewPoint() {
  trajectory.points[0].position = AxisPositions{{11, 12, 13, 14, 15, 16}};
  trajectory.points[1] = TrajectoryPoint{AxisPositions{{-1, -2, -3, -4, -5, -6}}, 7, 8, 9, 42, 33};
  trajectory.currentPoint = 1;
  trajectory.pointCount = 1;
  trajectory.modifyCurrentPoint = false;
  trajectory.moveOrigin = AxisPositions{{101, 102, 103, 104, 105, 106}};
}

void convert(const Target& t) {
  cartesianTarget = CartesianTarget{int16_t(t.x), int16_t(t.y), int16_t(t.z), double(t.angle)};
  program.handOpening = int16_t(t.opening);
  cartesianToJoints();
}

void setCorrections(double c2, double c3) {
  program.referenceCorrections[1] = c2;
  program.referenceCorrections[2] = c3;
}

// Where the hand is for the counts of channels 1 and 2, undoing the
// corrections: the first link is at s1 steps + c2, the second at s2 steps - c3.
void handPosition(const AxisPositions& p, double& x, double& y) {
  double c2 = program.referenceCorrections[1], c3 = program.referenceCorrections[2];
  double first = (p[1] * degreesPerStep + c2) * pi / 180;
  double second = (p[2] * degreesPerStep - c3) * pi / 180;
  x = linkLength * (std::cos(first) + std::cos(second));
  y = linkLength * (std::sin(first) + std::sin(second));
}

// Verify the targets whose counts are known give exactly those counts and z.
TEST(CartesianToJoints, KnownTargetsGiveTheirCounts) {
  struct Case {
    Target target;
    AxisPositions counts;
    int z;
  };
  const Case cases[] = {
      {{200, 0, 100, 90, 1000}, {{-3679, -1846, 1846, 3203, 0, 1000}}, -78},
      {{100, 200, 50, 45, 0}, {{-6038, 608, 3907, 1601, 0, 0}}, -128},
      {{100, -200, 50, 45, 0}, {{-6038, -608, -3907, 1601, 0, 0}}, -128},
      {{162, 162, 0, 0, 0}, {{-8396, 0, 3203, 0, 0, 0}}, -178},   // first link along X
      {{324, 0, 0, 0, 0}, {{-8396, 0, 0, 0, 0, 0}}, -178},        // fully stretched
      {{200, 0, 178, 0, 0}, {{0, -1846, 1846, 0, 0, 0}}, 0},      // highest Z
      {{200, 0, 0, -46, -300}, {{-8396, -1846, 1846, -1637, 0, -300}}, -178},
      {{140, 0, 0, 136, 5600}, {{-8396, -2292, 2292, 4840, 0, 5600}}, -178},  // nearest reach
  };
  for (const Case& c : cases) {
    TestMachine m;
    prepareNewPoint();
    convert(c.target);
    SCOPED_TRACE(std::to_string(c.target.x) + ", " + std::to_string(c.target.y));
    const TrajectoryPoint& p = trajectory.points[1];
    EXPECT_TRUE(program.targetReachable);
    EXPECT_EQ(p.position, c.counts);
    EXPECT_EQ(p.x, c.target.x);
    EXPECT_EQ(p.y, c.target.y);
    EXPECT_EQ(p.z, c.z);
    EXPECT_EQ(cartesianTarget.targetZ, c.z);
    EXPECT_EQ(p.pause, 42);  // pause and speed are the mode's business
    EXPECT_EQ(p.speed, 33);
    EXPECT_EQ(trajectory.moveOrigin, trajectory.points[0].position);
    EXPECT_EQ(m.trace(), "");  // no warning, no tone
  }
}

// Verify the POSITION.INI corrections shift the links of a target with X >= 0
// as they are, even when the first link's travel reaches past half a turn.
TEST(CartesianToJoints, CorrectionsShiftTheLinks) {
  struct Case {
    Target target;
    double c2, c3;
    AxisPositions counts;
  };
  const Case cases[] = {
      {{200, 0, 100, 90, 1000}, 5, -3, {{-3679, -2024, 1740, 3203, 0, 1000}}},
      {{100, -200, 50, 45, 0}, 5, -3, {{-6038, -786, -4014, 1601, 0, 0}}},
      {{50, 300, 100, 0, 0}, -130, 0, {{-3679, 6775, 3584, 0, 0, 0}}},
      {{50, -300, 100, 0, 0}, -130, 0, {{-3679, 2478, -3584, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    TestMachine m;
    setCorrections(c.c2, c.c3);
    prepareNewPoint();
    convert(c.target);
    SCOPED_TRACE(std::to_string(c.target.x) + ", " + std::to_string(c.target.y) + " corrections " +
                 std::to_string(c.c2) + ", " + std::to_string(c.c3));
    EXPECT_TRUE(program.targetReachable);
    EXPECT_EQ(trajectory.points[1].position, c.counts);
  }
}

// Verify a conversion that replaces the current point starts the move from it.
TEST(CartesianToJoints, ReplacingThePointMovesFromIt) {
  TestMachine m;
  prepareNewPoint();
  trajectory.modifyCurrentPoint = true;
  const AxisPositions before = trajectory.points[1].position;
  convert({200, 0, 100, 90, 1000});
  EXPECT_EQ(trajectory.moveOrigin, before);
  EXPECT_EQ(trajectory.points[1].position, (AxisPositions{{-3679, -1846, 1846, 3203, 0, 1000}}));
}

// Verify every refused target leaves the point, moveOrigin and targetZ as
// they were, blinks the warning and sounds the tone; a joint limit adds its mark.
TEST(CartesianToJoints, RefusedTargetsChangeNothing) {
  struct Case {
    Target target;
    double c2, c3;
    const char* mark;  // under the warning
  };
  const Case cases[] = {
      {{100, 50, 0, 0, 0}, 0, 0, "   "},     // reach 111.8
      {{139, 0, 50, 0, 0}, 0, 0, "   "},     // just inside the smallest reach
      {{300, 300, 50, 0, 0}, 0, 0, "   "},   // reach 424
      {{325, 0, 50, 0, 0}, 0, 0, "   "},
      {{200, 0, 179, 0, 0}, 0, 0, "   "},   // accepted by the entry, not here
      {{200, 0, 500, 0, 0}, 0, 0, "   "},
      {{200, 0, 700, 0, 0}, 0, 0, "   "},
      {{200, 0, -1, 0, 0}, 0, 0, "   "},
      {{-200, 0, 100, 0, 0}, 0, 0, "TAT"},   // the first link cannot point behind
      {{-100, -250, 100, 0, 0}, 0, 0, "TAT"},
      {{0, 140, 100, 0, 0}, 0, 50, "TOT"},   // second link past 194 - 50
      {{-200, 100, 100, 0, 0}, -40, 0, "TOT"},
  };
  for (const Case& c : cases) {
    TestMachine m;
    setCorrections(c.c2, c.c3);
    prepareNewPoint();
    const TrajectoryPoint before = trajectory.points[1];
    const AxisPositions origin = trajectory.moveOrigin;
    convert(c.target);
    SCOPED_TRACE(std::to_string(c.target.x) + ", " + std::to_string(c.target.y) + ", " +
                 std::to_string(c.target.z));
    EXPECT_FALSE(program.targetReachable);
    EXPECT_EQ(trajectory.points[1], before);
    EXPECT_EQ(trajectory.moveOrigin, origin);
    EXPECT_EQ(cartesianTarget.targetZ, c.target.z);
    EXPECT_EQ(text(40, 5, 25), "Posistion hors d'atteinte");
    EXPECT_EQ(screenCell(40, 5).attr, 0xF0);  // blinking black on light grey
    EXPECT_EQ(screenCell(64, 5).attr, 0xF0);
    EXPECT_EQ(text(40, 6, 3), c.mark);
    EXPECT_EQ(screenCell(40, 6).attr, 0x07);
    EXPECT_EQ(text(1, 6, 1), " ");  // the frame column is left alone
    EXPECT_EQ(textAttribute(), 0x07);
    EXPECT_EQ(m.trace(), "tone 600\ndelay 500\nsilence\n");
  }
}

// Verify the hand reaches every accepted target of a grid over the four
// quadrants and both axes, for several POSITION.INI corrections, and that
// the mirrored quadrants are reached where the corrections allow it.
TEST(CartesianToJoints, StoredAnglesPutTheHandAtTheTarget) {
  const double corrections[][2] = {{0, 0}, {-40, 0}, {-40, 20}, {5, -3}};
  for (const auto& c : corrections) {
    TestMachine m;
    setCorrections(c[0], c[1]);
    bool reachedQuadrant[2][2] = {};
    for (int x = -320; x <= 320; x += 16) {
      for (int y = -320; y <= 320; y += 16) {
        prepareNewPoint();
        convert({x, y, 100, 0, 0});
        if (!program.targetReachable) continue;
        double hx, hy;
        handPosition(trajectory.points[1].position, hx, hy);
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y) + " corrections " +
                     std::to_string(c[0]) + ", " + std::to_string(c[1]));
        EXPECT_NEAR(hx, x, 0.2);
        EXPECT_NEAR(hy, y, 0.2);
        reachedQuadrant[x < 0][y < 0] = true;
      }
    }
    m.trace();
    EXPECT_TRUE(reachedQuadrant[0][0] && reachedQuadrant[0][1]);
    if (c[0] == -40) {
      EXPECT_TRUE(reachedQuadrant[1][0] && reachedQuadrant[1][1]);
    }
  }
}

// Verify targets on the axes and in each quadrant land where they were typed,
// with the corrections that let the first link reach behind the arm.
TEST(CartesianToJoints, TargetsOnTheAxesAndInEachQuadrant) {
  const Target targets[] = {
      {200, 0, 50, 0, 0},   {0, 200, 50, 0, 0},    {-200, 0, 50, 0, 0},  {0, -200, 50, 0, 0},
      {150, 150, 50, 0, 0}, {150, -150, 50, 0, 0}, {-250, 20, 50, 0, 0}, {-100, -250, 50, 0, 0},
  };
  for (const Target& t : targets) {
    TestMachine m;
    setCorrections(-40, 0);
    prepareNewPoint();
    convert(t);
    SCOPED_TRACE(std::to_string(t.x) + ", " + std::to_string(t.y));
    ASSERT_TRUE(program.targetReachable);
    double hx, hy;
    handPosition(trajectory.points[1].position, hx, hy);
    EXPECT_NEAR(hx, t.x, 0.2);
    EXPECT_NEAR(hy, t.y, 0.2);
    EXPECT_EQ(trajectory.points[1].x, t.x);
    EXPECT_EQ(trajectory.points[1].y, t.y);
  }
}

// Verify the mirrored solutions are exact for every target in reach, even
// those the joint limits then refuse.
TEST(SolveHorizontal, MirroredSolutionsReachTheTarget) {
  for (int x = -324; x <= 324; x += 12) {
    for (int y = -324; y <= 324; y += 12) {
      double reach = std::hypot(x, y);
      if (reach < smallestReach || reach > largestReach) continue;
      ArmAngles a = solveHorizontal(x, y, 0);
      double first = a.firstLink * pi / 180, second = (a.firstLink + a.elbow) * pi / 180;
      SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
      EXPECT_NEAR(linkLength * (std::cos(first) + std::cos(second)), x, 1e-3);
      EXPECT_NEAR(linkLength * (std::sin(first) + std::sin(second)), y, 1e-3);
      EXPECT_GT(a.firstLink, -180);
      EXPECT_LE(a.firstLink, 180);
    }
  }
}

// Verify the arc cosine: 0 gives 0, the other values as the tangent formula.
TEST(ArcCosine, Values) {
  struct Case {
    double ce, angle;
  };
  const Case cases[] = {
      {0, 0}, {1, 0}, {0.5, pi / 3}, {-0.5, 2 * pi / 3}, {-0.627, std::acos(-0.627)},
  };
  for (const Case& c : cases) EXPECT_NEAR(arcCosine(c.ce), c.angle, 1e-6) << c.ce;
}

// Verify step counts round to the nearest integer, halves away from zero.
TEST(RoundToSteps, HalvesAwayFromZero) {
  const std::pair<double, int> cases[] = {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-2.4999, -2},
                                          {0.5, 1}, {-0.5, -1}, {8396.2, 8396}, {-3679.245, -3679}};
  for (auto [value, steps] : cases) EXPECT_EQ(roundToSteps(value), steps) << value;
}

}  // namespace
