// Teaching by Cartesian entry, from the main menu and from the jog screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/cartesian_run.h"
#include "screen/keys.h"
#include "trajectory/store.h"
#include "trajectory/teach.h"

namespace {

// Verify the first typed point is reached with one coordinated move from
// point 0 and shown on the panel, with key bar 10 and its fields.
TEST(CartesianProgramming, FirstPointIsReachedAndShown) {
  CartesianRun run(entryA);
  EXPECT_EQ(exitStatusOf(cartesianProgramming), 3);  // the script ends at key bar 10
  EXPECT_EQ(run.movesTraced(), 1);
  EXPECT_TRUE(run.movedBy(countsA));
  EXPECT_EQ(trajectory.points[1].position, countsA);

  EXPECT_EQ(text(2, 5, 13), "Point N°    1");
  EXPECT_EQ(text(3, 10, 14), "X =      200 │");
  EXPECT_EQ(text(3, 12, 14), "Y =        0 │");
  EXPECT_EQ(text(3, 14, 14), "Z =      -78 │");
  EXPECT_EQ(text(16, 4, 1), "│");
  EXPECT_EQ(text(16, 18, 1), "│");
  EXPECT_EQ(screenCell(14, 10).attr, 0x70);  // values in reverse video
  EXPECT_EQ(screenCell(15, 10).attr, 0x07);
  EXPECT_EQ(text(7, 20, 20), " F1 │ Pause :      0");
  EXPECT_EQ(text(30, 20, 22), " F2 │ Vitesse :     10");
  EXPECT_EQ(text(30, 22, 21), " F5 │ Mode pas à pas ");
}

// Verify the key sequences of Cartesian teaching from the main menu: the
// points kept, their counts, and the arm back at point 0 at the end.
TEST(CartesianProgramming, KeySequences) {
  struct Case {
    const char* name;
    std::string keys;
    std::vector<AxisPositions> points;
  };
  const Case cases[] = {
      {"one point", entryA + "<Esc>", {countsA}},
      {"F4 next point", entryA + "<F4>" + entryB + "<Esc>", {countsA, countsB}},
      {"Esc in the next entry drops it", entryA + "<F4><Esc>", {countsA}},
      {"F3 replaces the point", entryA + "<F3>" + entryB + "<Esc>", {countsB}},
      {"Esc while replacing keeps the point", entryA + "<F3>12<Esc>", {countsA}},
      {"refused replacement, Esc keeps the point", entryA + "<F3>" + entryOutOfReach + "<Esc>", {countsA}},
      {"refused first point, F1 again", entryOutOfReach + "<F1>" + entryA + "<Esc>", {countsA}},
      {"refused first point, Esc", entryOutOfReach + "<Esc>", {}},
      {"refused next point, Esc", entryA + "<F4>" + entryOutOfReach + "<Esc>", {countsA}},
      {"refused next point, F1 again", entryA + "<F4>" + entryOutOfReach + "<F1>" + entryB + "<Esc>",
       {countsA, countsB}},
      {"';' counts as F1 after a refusal", entryOutOfReach + ";" + entryB + "<Esc>", {countsB}},
      {"other keys wait", entryA + "x<F6><F4>" + entryB + "<Esc>", {countsA, countsB}},
      {"Esc at the first entry", "<Esc>", {}},
  };
  for (const Case& c : cases) {
    CartesianRun run(c.keys);
    cartesianProgramming();
    SCOPED_TRACE(c.name);
    ASSERT_EQ(trajectory.pointCount, int(c.points.size()));
    for (size_t i = 0; i < c.points.size(); ++i) EXPECT_EQ(trajectory.points[i + 1].position, c.points[i]);
    EXPECT_EQ(trajectory.currentPoint, 0);
    EXPECT_TRUE(run.movedBy(AxisPositions{}));  // the arm is back at point 0
    EXPECT_EQ(lastKey.code, keyEsc);
    EXPECT_FALSE(trajectory.modifyCurrentPoint);
    EXPECT_EQ(text(2, 5, 78), std::string(78, ' '));  // work area cleared
  }
}

// Verify the pause and speed fields: edited values stay on the point, the
// next point gets the global speed.
TEST(CartesianProgramming, PauseAndSpeedOfThePoint) {
  CartesianRun run(entryA + "<F1>25<Enter><F2>30<Enter><F4>" + entryB + "<Esc>");
  program.speedFactor = 12;
  cartesianProgramming();
  EXPECT_EQ(trajectory.points[1].pause, 25);
  EXPECT_EQ(trajectory.points[1].speed, 30);
  EXPECT_EQ(trajectory.points[2].pause, 0);
  EXPECT_EQ(trajectory.points[2].speed, 12);
}

// Verify Esc at the very first entry leaves an empty trajectory and no step made.
TEST(CartesianProgramming, EscAtOnceMovesNothing) {
  CartesianRun run("<Esc>");
  trajectory.points[0].position = AxisPositions{{5, 5, 5, 5, 5, 5}};
  cartesianProgramming();
  EXPECT_EQ(trajectory.pointCount, 0);
  EXPECT_EQ(trajectory.points[0], TrajectoryPoint{});  // a new trajectory starts here
  for (int c = 0; c < 6; ++c) EXPECT_EQ(simArm().stepsMade[c], 0) << c;
}

// Verify F5 continues by jogging: the new point starts where the typed one
// is, F3 starts another, and Esc ends the whole teaching at point 0.
TEST(CartesianProgramming, F5ContinuesByJogging) {
  CartesianRun run(entryA + "<F5>1<F3><Esc>");
  program.stepIncrement = 100;
  cartesianProgramming();
  ASSERT_EQ(trajectory.pointCount, 3);
  AxisPositions jogged = countsA;
  jogged[0] = int16_t(jogged[0] + 100);
  EXPECT_EQ(trajectory.points[2].position, jogged);
  EXPECT_EQ(trajectory.points[3].position, jogged);
  EXPECT_EQ(trajectory.points[2].x, unknownCoordinate);
  EXPECT_TRUE(run.movedBy(AxisPositions{}));
}

// Verify F4 of the jogging started with F5 returns to Cartesian entry.
TEST(CartesianProgramming, JoggingOffersCartesianEntryAgain) {
  CartesianRun run(entryA + "<F5><F4>" + entryB + "<Esc>");
  cartesianProgramming();
  ASSERT_EQ(trajectory.pointCount, 3);
  EXPECT_EQ(trajectory.points[2].position, countsA);
  EXPECT_EQ(trajectory.points[3].position, countsB);
  EXPECT_TRUE(run.movedBy(AxisPositions{}));
}

// Verify F4 of teaching by jogging: the jogged point stays, the typed points
// follow it, and teaching ends with the arm back at point 0.
TEST(CartesianTeach, FromTeachingByJogging) {
  struct Case {
    const char* name;
    std::string keys;
    int pointCount;
  };
  const Case cases[] = {
      {"one typed point", "1<F4>" + entryA + "<Esc>", 2},
      {"two typed points", "1<F4>" + entryA + "<F4>" + entryB + "<Esc>", 3},
      {"Esc at the first entry", "1<F4><Esc>", 1},
      {"F3 then Esc in the entry keeps the point", "1<F4>" + entryA + "<F3><Esc>", 2},
  };
  for (const Case& c : cases) {
    CartesianRun run(c.keys);
    program.stepIncrement = 100;
    teachMode();
    SCOPED_TRACE(c.name);
    ASSERT_EQ(trajectory.pointCount, c.pointCount);
    EXPECT_EQ(trajectory.points[1].position, (AxisPositions{{100, 0, 0, 0, 0, 0}}));
    if (c.pointCount >= 2) {
      EXPECT_EQ(trajectory.points[2].position, countsA);
    }
    if (c.pointCount >= 3) {
      EXPECT_EQ(trajectory.points[3].position, countsB);
    }
    EXPECT_EQ(trajectory.currentPoint, 0);
    EXPECT_TRUE(run.movedBy(AxisPositions{}));
    EXPECT_FALSE(trajectory.modifyCurrentPoint);
  }
}

// The jogged point 1 a teaching by jogging stands at when F4 is pressed.
void standAtJoggedPoint(int16_t point) {
  TrajectoryPoint& p = trajectory.points[point];
  p.position = AxisPositions{{300, -200, 100, 50, 0, 400}};
  p.x = p.y = p.z = unknownCoordinate;
  trajectory.currentPoint = point;
  trajectory.points[point - 1].position = AxisPositions{{1, 2, 3, 4, 5, 6}};
}

// Verify Cartesian teaching from the jog screen shows the jogged point,
// leaves the pause field empty and types the points after it.
TEST(CartesianTeach, StartsAfterTheJoggedPoint) {
  {
    CartesianRun run("");
    standAtJoggedPoint(1);
    EXPECT_EQ(exitStatusOf(cartesianTeach), 3);
    EXPECT_EQ(text(2, 5, 13), "Point N°    1");
    EXPECT_EQ(text(10, 10, 5), " 9999");
    EXPECT_EQ(text(10, 12, 5), " 9999");
    EXPECT_EQ(text(10, 14, 5), " 9999");
    EXPECT_EQ(text(56, 21, 20), " Esc │ Annulation   ");
  }
  {
    CartesianRun run(entryA);
    standAtJoggedPoint(1);
    EXPECT_EQ(exitStatusOf(cartesianTeach), 3);
    EXPECT_EQ(text(7, 20, 20), " F1 │ Pause :       ");
    EXPECT_EQ(text(10, 5, 5), "    2");
    EXPECT_EQ(run.movesTraced(), 1);
    EXPECT_TRUE(run.movedBy(difference(countsA, AxisPositions{{300, -200, 100, 50, 0, 400}})));
  }
}

// Verify how Cartesian teaching from the jog screen ends: with the points
// kept and the arm at the current point, for manual control to finish.
TEST(CartesianTeach, EndsWithTheLastPointKept) {
  const AxisPositions jogged{{300, -200, 100, 50, 0, 400}};
  struct Case {
    const char* name;
    std::string keys;
    int pointCount;
    AxisPositions armAt;
  };
  const Case cases[] = {
      {"Esc at the first entry", "<Esc>", 1, jogged},
      {"one typed point", entryA + "<Esc>", 2, countsA},
      {"Esc in the next entry", entryA + "<F4><Esc>", 2, countsA},
      {"refused, Esc", entryOutOfReach + "<Esc>", 1, jogged},
  };
  for (const Case& c : cases) {
    CartesianRun run(c.keys);
    standAtJoggedPoint(1);
    cartesianTeach();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(trajectory.pointCount, c.pointCount);
    EXPECT_EQ(trajectory.currentPoint, c.pointCount);
    EXPECT_EQ(lastKey.code, keyEsc);
    EXPECT_EQ(trajectory.points[1].position, jogged);
    EXPECT_TRUE(run.movedBy(difference(c.armAt, jogged)));
    EXPECT_EQ(currentPointRecord().position, c.armAt);
  }
}

// Verify the 1000-point limit: F4 and F5 after point 1000 show alert 1, F4
// ends teaching; F4 on a jogged point 1000 starts no Cartesian point.
TEST(CartesianTeach, NoPointAfterPoint1000) {
  const std::string alert = "On ne peut aller au-delà de 1000 points. !!!";
  {
    CartesianRun run(entryA + "<F4>x");
    standAtJoggedPoint(999);
    cartesianTeach();
    EXPECT_EQ(trajectory.pointCount, 1000);
    EXPECT_EQ(trajectory.currentPoint, 1000);
    EXPECT_EQ(lastKey.code, keyEsc);
    EXPECT_NE(row(21).find(alert), std::string::npos);
  }
  {
    CartesianRun run(entryA + "<F5>");
    standAtJoggedPoint(999);
    EXPECT_EQ(exitStatusOf(cartesianTeach), 3);  // waiting on the alert
    EXPECT_NE(row(21).find(alert), std::string::npos);
  }
  {
    CartesianRun run(entryA + "<F5><Esc>");
    standAtJoggedPoint(999);
    cartesianTeach();
    EXPECT_EQ(trajectory.pointCount, 1000);
    EXPECT_EQ(trajectory.currentPoint, 1000);
    EXPECT_EQ(text(7, 22, 20), " F4 │ Point suivant ");  // back at key bar 10
    EXPECT_EQ(text(2, 5, 13), "Point N° 1000");
  }
  {
    CartesianRun run("x");
    standAtJoggedPoint(1000);
    cartesianTeach();
    EXPECT_EQ(trajectory.pointCount, 1000);
    EXPECT_EQ(trajectory.currentPoint, 1000);
    EXPECT_EQ(lastKey.code, keyEsc);
    EXPECT_NE(row(21).find(alert), std::string::npos);
    EXPECT_EQ(run.movesTraced(), 0);
  }
}

}  // namespace
