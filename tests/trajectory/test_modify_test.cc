// Test and modification: walking the points, loop point, global speed,
// delete, insert and modify, their alerts and the screen. A script that runs
// out at a key wait stops the mode there (exit status 3), which lets a test
// look at the mode in the middle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interface/robot_interface.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "screen/keys.h"
#include "screen/layout.h"
#include "sim/arm.h"
#include "startup/program_state.h"
#include "startup/timing.h"
#include "support/test_machine.h"
#include "trajectory/mode_fixture.h"
#include "trajectory/store.h"
#include "trajectory/test_modify.h"

namespace {

// Points 1, 2, 3 with distinct positions, speeds 10, 25, 99 and pauses 1, 2, 3.
const AxisPositions pointPositions[4] = {at(0, 0, 0, 0, 0, 0), at(100, 0, 0, 0, 0, 0),
                                         at(100, -50, 0, 0, 0, 0), at(100, -50, 30, 1, -1, 20)};
const int16_t pointSpeeds[4] = {0, 10, 25, 99};

struct TestMode : ::testing::Test {
  std::unique_ptr<TestMachine> machine;
  void start(const std::string& keys, int16_t points = 3) {
    machine = calibratedMachine(keys);
    trajectory.pointCount = points;
    for (int p = 1; p <= points; ++p) {
      TrajectoryPoint& point = trajectory.points[p];
      point.position = pointPositions[p <= 3 ? p : 3];
      if (p > 3) point.position[0] = int16_t(p);  // beyond the three: still distinct
      point.speed = pointSpeeds[p <= 3 ? p : 3];
      point.pause = int16_t(p);
    }
  }
  // Runs the mode; true when it ended by itself, false when the script ran
  // out at a key wait (the mode then stands where it was).
  bool run() { return exitStatusOf([] { testAndModify(); }) == -1; }
  int16_t speedOf(int p) { return trajectory.points[p].speed; }
};

// Verify F4 shifts every point's speed by the change of the global speed,
// never below 1 and with no upper bound, and hands the new delay to the card.
TEST_F(TestMode, GlobalSpeedShiftsEveryPoint) {
  struct Case {
    int16_t before;
    const char* keys;
    int16_t speeds[3];
    int16_t after;
  } cases[] = {
      {10, "<F4>30<Enter><Esc>", {30, 45, 119}, 30},
      {30, "<F4>1<Enter><Esc>", {1, 16, 90}, 1},
      {10, "<F4>150<Enter>0<Enter>30<Enter><Esc>", {30, 45, 119}, 30},  // 150 and 0 asked again
      {10, "<F4><Enter>12<Enter><Esc>", {12, 27, 101}, 12},              // empty asked again
  };
  for (const Case& c : cases) {
    start(c.keys);
    program.speedFactor = c.before;
    if (c.before == 30) {
      trajectory.points[1].speed = 30;
      trajectory.points[2].speed = 45;
      trajectory.points[3].speed = 119;
    }
    ASSERT_TRUE(run()) << c.keys;
    EXPECT_EQ(program.speedFactor, c.after) << c.keys;
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(speedOf(p), c.speeds[p - 1]) << c.keys << " point " << p;
    EXPECT_EQ(speedOf(0), 0) << c.keys;
    EXPECT_EQ(program.stepDelayCount, stepDelayFor(c.after)) << c.keys;
    EXPECT_EQ(robotInterface.stepDelayCount, stepDelayFor(c.after)) << c.keys;
  }
}

// Verify Esc typed in the loop point or speed question ends the mode with
// the value unchanged and the arm back at point 0.
TEST_F(TestMode, EscInAQuestionEndsTheMode) {
  for (const char* keys : {"<F2><F2><F3><Esc>", "<F2><F2><F3>2<Esc>", "<F2><F2><F4><Esc>", "<F2><F2><F4>5<Esc>"}) {
    start(keys);
    trajectory.loopPoint = 1;
    ASSERT_TRUE(run()) << keys;
    EXPECT_EQ(trajectory.loopPoint, 1) << keys;
    EXPECT_EQ(program.speedFactor, 10) << keys;
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(speedOf(p), pointSpeeds[p]) << keys;
    EXPECT_EQ(trajectory.currentPoint, 0) << keys;
    EXPECT_EQ(simOffset(), pointPositions[0]) << keys;
    EXPECT_TRUE(lastKeyIsEsc()) << keys;
  }
}

// Verify the loop point accepts 0 .. pointCount and asks again above.
TEST_F(TestMode, LoopPointWithinTheTrajectory) {
  struct Case {
    const char* keys;
    int16_t loopPoint;
  } cases[] = {
      {"<F3>3<Enter><Esc>", 3},
      {"<F3>4<Enter>2<Enter><Esc>", 2},
      {"<F3>-1<Enter>0<Enter><Esc>", 0},
  };
  for (const Case& c : cases) {
    start(c.keys);
    trajectory.loopPoint = 1;
    ASSERT_TRUE(run()) << c.keys;
    EXPECT_EQ(trajectory.loopPoint, c.loopPoint) << c.keys;
  }
}

// Verify F1 and F2 walk the arm through the points, and the screen shows
// the point reached.
TEST_F(TestMode, PreviousAndNextMoveTheArm) {
  struct Case {
    const char* keys;
    int16_t point;
  } cases[] = {{"<F2>", 1}, {"<F2><F2><F2>", 3}, {"<F2><F2><F2><F1>", 2}, {"<F2><F1>", 0}};
  for (const Case& c : cases) {
    start(c.keys);
    ASSERT_FALSE(run()) << c.keys;
    EXPECT_EQ(trajectory.currentPoint, c.point) << c.keys;
    EXPECT_EQ(simOffset(), pointPositions[c.point]) << c.keys;
    EXPECT_EQ(text(15, 4, 9), rightAligned(c.point, 3) + " /  3 ") << c.keys;
    for (int ch = 0; ch < 6; ++ch)
      EXPECT_EQ(text(30, 7 + 2 * ch, 7), rightAligned(pointPositions[c.point][ch], 6) + " ") << c.keys;
  }
}

// Verify the refusals: each shows its alert and changes nothing.
TEST_F(TestMode, RefusalsShowTheirAlert) {
  struct Case {
    const char* keys;
    int16_t points;
    const char* alert;
  } cases[] = {
      {"<F1>", 3, " Vous êtes déja sur premier point. !!!"},
      {"<F2><F2><F2><F2>", 3, " Vous êtes déja sur le dernier point. !!!"},
      {"<F5>", 3, " Suppression impossible sur le point 0. !!!"},
      {"<F7>", 3, " Modification impossible sur le point 0. !!!"},
      {"<F3>", 0, " Il n'ya pas de trajectoire en cours. !!!"},
      {"<F2><F6>", 1000, " On ne peut aller au-delà de 1000 points. !!!"},
  };
  for (const Case& c : cases) {
    start(c.keys, c.points);
    const Trajectory before = trajectory;
    ASSERT_FALSE(run()) << c.keys;  // the alert waits for a key
    EXPECT_NE(row(21).find(c.alert), std::string::npos) << c.keys << "\n" << row(21);
    EXPECT_EQ(trajectory.pointCount, before.pointCount) << c.keys;
    for (int p = 0; p <= c.points; ++p) EXPECT_EQ(trajectory.points[p], before.points[p]) << c.keys << " " << p;
  }
}

// Verify the key that dismisses an alert is the next command.
TEST_F(TestMode, KeyDismissingAnAlertActs) {
  start("<F1><F2>");
  ASSERT_FALSE(run());
  // F1 at point 0 was refused; the F2 that dismissed the alert went to point 1.
  EXPECT_EQ(trajectory.currentPoint, 1);
  EXPECT_EQ(simOffset(), pointPositions[1]);
}

// Verify deleting keeps the store's invariants: the points after it move
// down, the arm stands at the point before, the loop point stays.
TEST_F(TestMode, DeleteMovesToThePointBefore) {
  struct Case {
    const char* keys;
    int16_t current, count;
    int firstOld[4];  // which former point each remaining one is
  } cases[] = {
      {"<F2><F2><F2><F5>O", 2, 2, {0, 1, 2, -1}},
      {"<F2><F5>o", 0, 2, {0, 2, 3, -1}},
      {"<F2><F2><F5>N", 2, 3, {0, 1, 2, 3}},
      {"<F2><F2><F5><Esc>", 2, 3, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    start(c.keys);
    trajectory.loopPoint = 3;
    const Trajectory before = trajectory;
    ASSERT_FALSE(run()) << c.keys;
    EXPECT_EQ(trajectory.currentPoint, c.current) << c.keys;
    EXPECT_EQ(trajectory.pointCount, c.count) << c.keys;
    EXPECT_EQ(trajectory.loopPoint, 3) << c.keys;
    for (int p = 0; p <= c.count; ++p)
      EXPECT_EQ(trajectory.points[p], before.points[c.firstOld[p]]) << c.keys << " point " << p;
    EXPECT_EQ(simOffset(), trajectory.points[c.current].position) << c.keys;
  }
}

// Verify a one-point trajectory can be deleted down to none; the walking
// keys then refuse and the mode still ends at point 0.
TEST_F(TestMode, DeletingTheOnlyPointLeavesAnEmptyTrajectory) {
  start("<F2><F5>O<F2>x<Esc>", 1);
  ASSERT_TRUE(run());
  EXPECT_EQ(trajectory.pointCount, 0);
  EXPECT_EQ(trajectory.currentPoint, 0);
  EXPECT_EQ(simOffset(), pointPositions[0]);
}

// Verify inserting by jogging: the new point after the current one starts as
// its copy with pause 0, the following points move up, the arm stands at the
// new point; F3 only keeps the point and jogging goes on.
TEST_F(TestMode, InsertByJogging) {
  start("<F2><F6>1<F3>Z<Esc>");
  trajectory.loopPoint = 2;
  const Trajectory before = trajectory;
  ASSERT_FALSE(run());
  EXPECT_EQ(trajectory.pointCount, 4);
  EXPECT_EQ(trajectory.currentPoint, 2);
  EXPECT_EQ(trajectory.loopPoint, 2);
  const TrajectoryPoint& added = trajectory.points[2];
  EXPECT_EQ(added.position, at(200, 100, 0, 0, 0, 0));
  EXPECT_EQ(added.pause, 0);
  EXPECT_EQ(added.speed, before.points[1].speed);
  EXPECT_EQ(added.x, unknownCoordinate);
  for (int p : {0, 1}) EXPECT_EQ(trajectory.points[p], before.points[p]);
  for (int p : {3, 4}) EXPECT_EQ(trajectory.points[p], before.points[p - 1]);
  EXPECT_EQ(simOffset(), added.position);
  EXPECT_EQ(text(15, 4, 9), "  2 /  4 ");  // the whole test screen is back
}

// Verify inserting after point 0 makes a copy of it that plays at the
// global speed, not at the speed 0 point 0 holds.
TEST_F(TestMode, InsertAfterPointZeroTakesTheGlobalSpeed) {
  start("<F6><Esc><Esc>");
  program.speedFactor = 17;
  ASSERT_TRUE(run());
  EXPECT_EQ(trajectory.pointCount, 4);
  EXPECT_EQ(trajectory.points[1].position, pointPositions[0]);
  EXPECT_EQ(trajectory.points[1].speed, 17);
  EXPECT_EQ(trajectory.points[1].pause, 0);
  EXPECT_EQ(trajectory.points[2].position, pointPositions[1]);
}

// Verify the jog screens of add and modify: key bar 12, the pause field, and
// the speed field only when modifying.
TEST_F(TestMode, JogScreensOfAddAndModify) {
  start("<F2><F6>");
  ASSERT_FALSE(run());
  EXPECT_EQ(text(5, 22, 23), " F3 │ Mémorisation     ");
  EXPECT_EQ(text(24, 20, 3), "  0");
  EXPECT_EQ(text(49, 20, 3), "   ");
  start("<F2><F2><F7>");
  ASSERT_FALSE(run());
  EXPECT_EQ(text(24, 20, 3), "  2");
  EXPECT_EQ(text(49, 20, 3), " 25");
}

// Verify modifying by jogging changes only the current point.
TEST_F(TestMode, ModifyByJogging) {
  start("<F2><F2><F7>EE<F1>9<Enter><Esc><Esc>");
  const Trajectory before = trajectory;
  ASSERT_TRUE(run());
  EXPECT_EQ(trajectory.pointCount, 3);
  EXPECT_EQ(trajectory.points[2].position, at(100, -50, -200, 0, 0, 0));
  EXPECT_EQ(trajectory.points[2].pause, 9);
  for (int p : {0, 1, 3}) EXPECT_EQ(trajectory.points[p], before.points[p]);
  EXPECT_EQ(simOffset(), pointPositions[0]);
}

// Verify F4 in test mode's jogging never starts Cartesian teaching, even
// when the interface and POSITION.INI offer it.
TEST_F(TestMode, NoCartesianTeachingFromTestModeJogging) {
  start("<F2><F6><F1><F4>1<Esc><Esc>");
  portConfig.sensorsEnabled = true;
  program.positionFilePresent = true;
  ASSERT_TRUE(run());
  EXPECT_FALSE(program.cartesianTeaching);
  EXPECT_EQ(trajectory.pointCount, 4);
  EXPECT_EQ(trajectory.points[2].position, at(200, 0, 0, 0, 0, 0));
}

// Verify the Cartesian choice hands the point over to the Cartesian add and
// modify: their screens appear, with the point as it was made.
TEST_F(TestMode, CartesianChoiceHandsOver) {
  start("<F2><F6><F2>");
  portConfig.sensorsEnabled = true;
  program.positionFilePresent = true;
  ASSERT_FALSE(run());  // waiting inside the Cartesian entry
  EXPECT_TRUE(program.cartesianTeaching);
  EXPECT_EQ(trajectory.pointCount, 4);
  EXPECT_EQ(trajectory.currentPoint, 2);
  EXPECT_EQ(text(3, 10, 4), "X = ");
  start("<F2><F7><F2>");
  portConfig.sensorsEnabled = true;
  program.positionFilePresent = true;
  ASSERT_FALSE(run());
  EXPECT_EQ(text(55, 20, 21), " F3 │ Coordonnées    ");
  EXPECT_EQ(trajectory.currentPoint, 1);
}

// Verify the test screen: title, header, rule, axes and key bar.
TEST_F(TestMode, Screen) {
  start("");
  trajectory.loopPoint = 2;
  ASSERT_FALSE(run());
  EXPECT_NE(row(2).find("T E S T   E T   M O D I F I C A T I O N"), std::string::npos);
  EXPECT_EQ(text(6, 4, 70), "Point N°   0 /  3      Point de rebouclage :   2       Vitesse :   10 ");
  EXPECT_EQ(text(2, 5, 78), [] {
    std::string rule;
    for (int i = 0; i < 78; ++i) rule += "─";
    return rule;
  }());
  for (int c : {15, 17, 18, 19, 20, 23, 51, 54, 71, 75}) EXPECT_EQ(screenCell(c, 4).attr, 0x70) << c;
  for (int c : {6, 14, 24, 50, 55, 70, 76}) EXPECT_EQ(screenCell(c, 4).attr, 0x07) << c;
  for (int ch = 0; ch < 6; ++ch) {
    EXPECT_EQ(text(23, 7 + 2 * ch, 5), "Axe " + std::to_string(ch + 1));
    EXPECT_EQ(screenCell(23, 7 + 2 * ch).attr, 0x07);
    EXPECT_EQ(screenCell(30, 7 + 2 * ch).attr, 0x70);
    EXPECT_EQ(screenCell(36, 7 + 2 * ch).attr, 0x70);
  }
  EXPECT_EQ(text(6, 20, 19), " F1 │ Précédent    ");
  EXPECT_FALSE(cursorVisible());
}

}  // namespace
