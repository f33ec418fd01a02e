// Test mode's Cartesian add and modify, as test and modification hands over to them.
#include <gtest/gtest.h>

#include <string>

#include "geometry/cartesian_run.h"
#include "screen/keys.h"
#include "trajectory/store.h"
#include "trajectory/test_cartesian.h"

namespace {

const AxisPositions point1{{100, 200, 300, 400, 0, 500}};
const AxisPositions point2{{-50, -60, -70, -80, 0, 90}};

// A two-point trajectory with the arm at point 1.
void twoPointTrajectory() {
  trajectory.points[1] = TrajectoryPoint{point1, 1, 2, 3, 4, 15};
  trajectory.points[2] = TrajectoryPoint{point2, 5, 6, 7, 8, 25};
  trajectory.pointCount = 2;
  trajectory.currentPoint = 1;
}

// Verify the add shows the point before the new one and asks for its target.
TEST(CartesianAddPoint, ShowsThePointBeforeAndAsks) {
  CartesianRun run("");
  twoPointTrajectory();
  insertAfterCurrent();
  EXPECT_EQ(exitStatusOf(cartesianAddPoint), 3);
  EXPECT_EQ(text(2, 5, 13), "Point N°    1");
  EXPECT_EQ(text(3, 10, 14), "X =        1 │");
  EXPECT_EQ(text(56, 21, 20), " Esc │ Annulation   ");
  EXPECT_EQ(text(21, 5, 4), "X = ");
}

// Verify the add's key sequences: the new point's counts, where the arm
// stands on return, and the points after it untouched.
TEST(CartesianAddPoint, KeySequences) {
  struct Case {
    const char* name;
    std::string keys;
    AxisPositions newPoint;
    int moves;
  };
  const Case cases[] = {
      {"one target", entryA + "<Esc>", countsA, 1},
      {"Esc in the entry types it again", "20<Esc>" + entryA + "<Esc>", countsA, 1},
      {"F1 types another target", entryA + "<F1>" + entryB + "<Esc>", countsB, 2},
      {"out of reach: the copy stays", entryOutOfReach + "<Esc>", point1, 0},
      {"out of reach after a reached one", entryA + "<F1>" + entryOutOfReach + "<Esc>", countsA, 1},
      {"';' counts as F1", entryA + ";" + entryB + "<Esc>", countsB, 2},
  };
  for (const Case& c : cases) {
    CartesianRun run(c.keys);
    twoPointTrajectory();
    insertAfterCurrent();
    cartesianAddPoint();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(trajectory.currentPoint, 2);
    EXPECT_EQ(trajectory.pointCount, 3);
    EXPECT_EQ(trajectory.points[2].position, c.newPoint);
    EXPECT_EQ(trajectory.points[2].pause, 0);
    EXPECT_EQ(trajectory.points[2].speed, 15);
    EXPECT_EQ(trajectory.points[1].position, point1);
    EXPECT_EQ(trajectory.points[3].position, point2);
    EXPECT_EQ(run.movesTraced(), c.moves);
    EXPECT_TRUE(run.movedBy(difference(c.newPoint, point1)));  // the arm stands at the new point
    EXPECT_EQ(lastKey.code, keyEsc);
    EXPECT_FALSE(trajectory.modifyCurrentPoint);
  }
}

// Verify the modification: pause, speed and new coordinates of the current
// point, the arm following each reached target.
TEST(CartesianModifyPoint, KeySequences) {
  struct Case {
    const char* name;
    std::string keys;
    AxisPositions position;
    int pause, speed, moves;
  };
  const Case cases[] = {
      {"Esc at once", "<Esc>", point1, 4, 15, 0},
      {"pause and speed", "<F1>5<Enter><F2>20<Enter><Esc>", point1, 5, 20, 0},
      {"new coordinates", "<F3>" + entryA + "<Esc>", countsA, 4, 15, 1},
      {"Esc in the entry, F1 at key bar 5 types it again", "<F3>7<Esc><F1>" + entryA + "<Esc>", countsA, 4, 15, 1},
      {"Esc in the entry, Esc at key bar 5 ends", "<F3>7<Esc><Esc>", point1, 4, 15, 0},
      {"two targets", "<F3>" + entryA + "<F1>" + entryB + "<Esc>", countsB, 4, 15, 2},
      {"out of reach changes nothing", "<F3>" + entryOutOfReach + "<Esc>", point1, 4, 15, 0},
      {"characters ';' '<' '=' act as F1 F2 F3", ";3<Enter><lt>30<Enter>=" + entryA + "<Esc>", countsA, 3, 30, 1},
      {"other keys wait", "x<F5><Up><F1>6<Enter><Esc>", point1, 6, 15, 0},
  };
  for (const Case& c : cases) {
    CartesianRun run(c.keys);
    twoPointTrajectory();
    cartesianModifyPoint();
    SCOPED_TRACE(c.name);
    const TrajectoryPoint& p = trajectory.points[1];
    EXPECT_EQ(p.position, c.position);
    EXPECT_EQ(p.pause, c.pause);
    EXPECT_EQ(p.speed, c.speed);
    EXPECT_EQ(run.movesTraced(), c.moves);
    EXPECT_TRUE(run.movedBy(difference(c.position, point1)));
    EXPECT_EQ(trajectory.points[2].position, point2);
    EXPECT_EQ(trajectory.pointCount, 2);
    EXPECT_EQ(trajectory.currentPoint, 1);
    EXPECT_EQ(lastKey.code, keyEsc);
    EXPECT_FALSE(trajectory.modifyCurrentPoint);
  }
}

// Verify Esc in the entry of new coordinates clears the entry window and
// offers key bar 5 with the point's values unchanged.
TEST(CartesianModifyPoint, AbandonedEntryOffersKeyBar5) {
  CartesianRun run("<F3>200<Enter>7<Esc>");
  twoPointTrajectory();
  EXPECT_EQ(exitStatusOf(cartesianModifyPoint), 3);
  EXPECT_EQ(text(7, 21, 19), " F1 │ Modification ");
  EXPECT_EQ(text(56, 21, 19), " Esc │ Fin         ");
  for (int row = 5; row <= 18; ++row) EXPECT_EQ(text(20, row, 60), std::string(60, ' ')) << row;
  EXPECT_EQ(text(3, 10, 14), "X =        1 │");
  EXPECT_EQ(trajectory.points[1].position, point1);
}

// Verify the modification screen: the point's values and key bar 13 with
// its pause and speed.
TEST(CartesianModifyPoint, ShowsThePointAndKeyBar13) {
  CartesianRun run("");
  twoPointTrajectory();
  EXPECT_EQ(exitStatusOf(cartesianModifyPoint), 3);
  EXPECT_EQ(text(2, 5, 13), "Point N°    1");
  EXPECT_EQ(text(3, 12, 14), "Y =        2 │");
  EXPECT_EQ(text(6, 20, 21), " F1 │ Pause :       4");
  EXPECT_EQ(text(55, 20, 20), " F3 │ Coordonnées   ");
  EXPECT_EQ(text(49, 20, 3), " 15");
}

}  // namespace
