// The trajectory store's shared operations: append, insert, delete, the
// global speed shift and the clearing of point 0.
#include <gtest/gtest.h>

#include "startup/program_state.h"
#include "support/test_machine.h"
#include "trajectory/store.h"

namespace {

// Point i of a small trajectory: every field tells its point.
TrajectoryPoint marked(int16_t i) {
  return TrajectoryPoint{{{i, i, i, i, i, i}}, int16_t(10 + i), int16_t(20 + i), int16_t(30 + i),
                         int16_t(40 + i), int16_t(50 + i)};
}

// A store of points 0..last, each marked, standing at `current`.
void fill(int16_t last, int16_t current) {
  for (int16_t i = 0; i <= last; ++i) trajectory.points[i] = marked(i);
  trajectory.pointCount = last;
  trajectory.currentPoint = current;
}

// Verify the insertion: a copy of the point the arm stands at, with pause 0,
// after it; the following points move up by one.
TEST(Store, InsertAfterCurrentCopiesThePointTheArmStandsAt) {
  struct Case {
    int16_t last, current;
  } cases[] = {{3, 3}, {3, 1}, {0, 0}};
  for (const Case& c : cases) {
    TestMachine m;
    fill(c.last, c.current);
    ASSERT_TRUE(insertAfterCurrent());
    EXPECT_EQ(trajectory.pointCount, c.last + 1);
    EXPECT_EQ(trajectory.currentPoint, c.current + 1);
    TrajectoryPoint copy = marked(c.current);
    copy.pause = 0;
    EXPECT_EQ(trajectory.points[c.current + 1], copy) << c.last << c.current;
    for (int16_t i = 0; i <= c.current; ++i) EXPECT_EQ(trajectory.points[i], marked(i));
    for (int16_t i = int16_t(c.current + 1); i <= c.last; ++i)
      EXPECT_EQ(trajectory.points[i + 1], marked(i)) << i;
  }
}

// Verify the insertion is refused once point 1000 exists: nothing changes and
// no point 1001 is written.
TEST(Store, InsertRefusedAtTheLastPointNumber) {
  TestMachine m;
  fill(maxPoints, 500);
  EXPECT_FALSE(insertAfterCurrent());
  EXPECT_EQ(trajectory.pointCount, maxPoints);
  EXPECT_EQ(trajectory.currentPoint, 500);
  EXPECT_EQ(trajectory.points[maxPoints], marked(maxPoints));
  EXPECT_EQ(trajectory.points[501], marked(501));
}

// Verify the deletion: the following points move down, the point before
// becomes current; the only point of a trajectory leaves it empty.
TEST(Store, DeleteCurrent) {
  struct Case {
    int16_t last, current;
  } cases[] = {{3, 3}, {3, 2}, {1, 1}};
  for (const Case& c : cases) {
    TestMachine m;
    fill(c.last, c.current);
    deleteCurrent();
    EXPECT_EQ(trajectory.pointCount, c.last - 1);
    EXPECT_EQ(trajectory.currentPoint, c.current - 1);
    for (int16_t i = 0; i < c.current; ++i) EXPECT_EQ(trajectory.points[i], marked(i));
    for (int16_t i = c.current; i < c.last; ++i) EXPECT_EQ(trajectory.points[i], marked(int16_t(i + 1))) << i;
  }
}

// Verify the global speed shift: never below 1, point 0 untouched, and a
// speed pushed past the largest 16-bit count stays the slowest instead of
// wrapping round to a fast negative one.
TEST(Store, ShiftSpeeds) {
  struct Case {
    int delta;
    int16_t before[3], after[3];
  } cases[] = {
      {-20, {5, 30, 120}, {1, 10, 100}},
      {15, {1, 98, 32760}, {16, 113, 32767}},
  };
  for (const Case& c : cases) {
    TestMachine m;
    trajectory.pointCount = 3;
    trajectory.points[0].speed = 7;
    for (int i = 0; i < 3; ++i) trajectory.points[i + 1].speed = c.before[i];
    shiftSpeeds(c.delta);
    EXPECT_EQ(trajectory.points[0].speed, 7);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(trajectory.points[i + 1].speed, c.after[i]) << c.delta << " " << i;
  }
}

// Verify a new taught point: one after the current, the previous position,
// pause 0 and the global speed; clearStartPoint zeroes all of point 0.
TEST(Store, AppendPointAndClearStartPoint) {
  TestMachine m;
  fill(2, 2);
  program.speedFactor = 33;
  appendPoint();
  EXPECT_EQ(trajectory.currentPoint, 3);
  EXPECT_EQ(trajectory.points[3].position, marked(2).position);
  EXPECT_EQ(trajectory.points[3].pause, 0);
  EXPECT_EQ(trajectory.points[3].speed, 33);
  EXPECT_EQ(trajectory.pointCount, 2);  // set by teaching when it ends

  clearStartPoint();
  EXPECT_EQ(trajectory.points[0], TrajectoryPoint{});
  EXPECT_EQ(trajectory.points[1], marked(1));
}

}  // namespace
