// Teaching by jogging: the points kept, the 1000-point limit, the return to
// point 0 and the switch to Cartesian teaching.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interface/robot_interface.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "screen/keys.h"
#include "sim/arm.h"
#include "startup/program_state.h"
#include "startup/timing.h"
#include "support/test_machine.h"
#include "trajectory/mode_fixture.h"
#include "trajectory/manual.h"
#include "trajectory/store.h"
#include "trajectory/teach.h"

namespace {

struct Teach : ::testing::Test {
  std::unique_ptr<TestMachine> machine;
  void start(const std::string& keys) {
    machine = calibratedMachine(keys);
  }
  bool run() { return exitStatusOf([] { teachMode(); }) == -1; }
};

// Verify the points kept: F3 starts the next point from a copy of the one
// before, Esc keeps the point being jogged as the last one; each point has
// the global speed unless F2 changed it, and the pause typed with F1.
TEST_F(Teach, PointsKeptByF3AndEsc) {
  start("1<F3>Z<F1>15<Enter><F3>33<F2>40<Enter><Esc>");
  program.speedFactor = 12;
  ASSERT_TRUE(run());
  const Trajectory& t = trajectory;
  EXPECT_EQ(t.pointCount, 3);
  EXPECT_EQ(t.currentPoint, 0);
  struct Expected {
    AxisPositions position;
    int16_t pause, speed;
  } expected[] = {
      {at(0, 0, 0, 0, 0, 0), 0, 0},
      {at(100, 0, 0, 0, 0, 0), 0, 12},
      {at(100, 100, 0, 0, 0, 0), 15, 12},
      {at(100, 100, 200, 0, 0, 0), 0, 40},
  };
  for (int p = 0; p <= 3; ++p) {
    EXPECT_EQ(t.points[p].position, expected[p].position) << p;
    EXPECT_EQ(t.points[p].pause, expected[p].pause) << p;
    EXPECT_EQ(t.points[p].speed, expected[p].speed) << p;
    if (p > 0) {
      EXPECT_EQ(t.points[p].z, unknownCoordinate) << p;
    }
  }
  // Back at point 0, with the work area cleared.
  EXPECT_EQ(simOffset(), at(0, 0, 0, 0, 0, 0));
  EXPECT_EQ(text(2, 7, 78), std::string(78, ' '));
  EXPECT_FALSE(teachingByJogging);
}

// Verify Esc at once gives a one-point trajectory at point 0's position,
// and that teaching starts from a cleared point 0 and a fresh count.
TEST_F(Teach, EscAtOnceKeepsOnePoint) {
  start("<Esc>");
  trajectory.pointCount = 5;
  trajectory.points[0].pause = 4;
  trajectory.points[0].position[2] = 300;
  trajectory.points[2].position[0] = 77;  // a former point beyond the new end
  ASSERT_TRUE(run());
  EXPECT_EQ(trajectory.pointCount, 1);
  EXPECT_EQ(trajectory.points[0], TrajectoryPoint{});
  EXPECT_EQ(trajectory.points[1].position, AxisPositions{});
  EXPECT_EQ(trajectory.points[1].speed, 10);
}

// Verify the jog screen while teaching: key bar 2, the point number and the
// status fields of the point being jogged.
TEST_F(Teach, JogScreen) {
  start("1<F3>");
  ASSERT_FALSE(run());
  EXPECT_EQ(text(55, 20, 23), " F3 │ Point suivant    ");
  EXPECT_EQ(text(10, 4, 6), "     2");
  EXPECT_EQ(text(10, 7, 6), "   100");
  EXPECT_EQ(text(24, 20, 3), "  0");
  EXPECT_EQ(text(49, 20, 3), " 10");
}

// Verify point 1000 is the last: the key after it ends teaching with alert
// 1, whether it is F3 or Esc, and the arm goes back to point 0.
TEST_F(Teach, ThousandPointsAtMost) {
  for (const char* last : {"<F3>", "<Esc>"}) {
    std::string keys;
    for (int i = 1; i < 1000; ++i) keys += i % 100 == 0 ? "1<F3>" : "<F3>";
    start(keys + last);
    ASSERT_FALSE(run()) << last;  // the alert waits for a key
    EXPECT_NE(row(21).find(" On ne peut aller au-delà de 1000 points. !!!"), std::string::npos) << last;
    start(keys + last + "x");
    ASSERT_TRUE(run()) << last;
    EXPECT_EQ(trajectory.pointCount, 1000) << last;
    EXPECT_EQ(trajectory.currentPoint, 0) << last;
    EXPECT_EQ(trajectory.points[1000].position, at(900, 0, 0, 0, 0, 0)) << last;
    EXPECT_EQ(trajectory.points[500].speed, 10) << last;
    EXPECT_EQ(simOffset(), at(0, 0, 0, 0, 0, 0)) << last;
  }
}

// Verify F4 while teaching by jogging switches to Cartesian teaching when
// the interface has sensors and POSITION.INI was found, and does nothing
// otherwise.
TEST_F(Teach, F4SwitchesToCartesianTeaching) {
  struct Case {
    bool sensors, positionFile, cartesian;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const Case& c : cases) {
    start("1<F4>");
    portConfig.sensorsEnabled = c.sensors;
    program.positionFilePresent = c.positionFile;
    ASSERT_FALSE(run());  // waiting in the Cartesian entry, or in the jog loop
    EXPECT_EQ(program.cartesianTeaching, c.cartesian) << c.sensors << c.positionFile;
    EXPECT_EQ(text(3, 10, 4) == "X = ", c.cartesian) << c.sensors << c.positionFile;
  }
}

}  // namespace
