// Playback: the route of the moves with their step delays, the pauses, the
// cycles, the counters on screen, and a whole headless session on the
// simulated arm (teach, set the loop point, replay).
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "interface/robot_interface.h"
#include "language/directives.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "screen/layout.h"
#include "screen/keys.h"
#include "sim/arm.h"
#include "startup/program_state.h"
#include "startup/startup.h"
#include "startup/timing.h"
#include "support/scratch_dir.h"
#include "support/test_machine.h"
#include "trajectory/mode_fixture.h"
#include "trajectory/playback.h"
#include "trajectory/store.h"

namespace {


// One coordinated move as the trace shows it: signed steps per channel and
// the step delay D (turns).
struct TracedMove {
  int steps[6] = {};
  long delay = 0;
};

// The coordinated moves of a trace. A move begins with its direction latch
// (a byte with bit 7) followed by two short delays; the jogs and the
// reference search latch differently and end the move before them.
std::vector<TracedMove> coordinatedMoves(const std::string& trace) {
  std::vector<std::string> lines;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<TracedMove> moves;
  bool inMove = false;
  uint8_t mask = 0;
  int spinsToSkip = 0;  // the latch's four short delays; the next spin is D
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.rfind("out 0280 ", 0) == 0) {
      const unsigned value = std::stoul(l.substr(9), nullptr, 16);
      if (value & 0x80) {
        inMove = i + 2 < lines.size() && lines[i + 1] == "spin 5" && lines[i + 2] == "spin 5";
        if (inMove) {
          moves.push_back({});
          mask = uint8_t(value);
          spinsToSkip = 4;
        }
      } else if (inMove && (value & 0x40)) {
        const int c = value & 7;
        moves.back().steps[c] += (mask >> c) & 1 ? -1 : 1;
      }
    } else if (inMove && l.rfind("spin ", 0) == 0) {
      if (spinsToSkip > 0) {
        --spinsToSkip;
      } else if (moves.back().delay == 0) {
        moves.back().delay = std::stol(l.substr(5));
      }
    }
  }
  return moves;
}

// The moves as a route through the points: "0->1 1340" for each move, from
// point `start`. The points must have distinct positions; a move that
// reaches none of them shows as "?".
std::string route(const std::vector<TracedMove>& moves, int start, int first = 0) {
  std::string out;
  int at = start;
  for (size_t m = size_t(first); m < moves.size(); ++m) {
    AxisPositions reached = trajectory.points[at].position;
    for (int c = 0; c < 6; ++c) reached[c] = int16_t(reached[c] + moves[m].steps[c]);
    int to = -1;
    for (int p = 0; p <= trajectory.pointCount && to < 0; ++p)
      if (trajectory.points[p].position == reached) to = p;
    if (!out.empty()) out += ", ";
    if (to < 0) return out + "?";
    out += std::to_string(at) + "->" + std::to_string(to) + " " + std::to_string(moves[m].delay);
    at = to;
  }
  return out;
}

// A fresh machine with a calibrated clock and three points 1, 2, 3 of
// distinct positions, speeds 20, 30, 40 and no pauses.
struct Playback : ::testing::Test {
  std::unique_ptr<TestMachine> machine;
  void start(const std::string& keys) {
    machine = calibratedMachine(keys);
    const int16_t positions[4][6] = {{0, 0, 0, 0, 0, 0}, {100, 0, 0, 0, 0, 0}, {100, 50, 0, 0, 0, 0},
                                     {100, 50, -30, 0, 0, 7}};
    for (int p = 0; p <= 3; ++p) {
      for (int c = 0; c < 6; ++c) trajectory.points[p].position[c] = positions[p][c];
      trajectory.points[p].speed = int16_t(p == 0 ? 0 : 10 * (p + 1));
    }
    trajectory.pointCount = 3;
    machine->trace();
  }
  std::string play() {
    runPlayback();
    return route(coordinatedMoves(machine->trace()), 0);
  }
};

// Verify the route of a stay in playback, its step delays (from the speed of
// the point after the one left; the closing move at speedFactor's) and that
// the arm ends at point 0.
TEST_F(Playback, RouteOfTheCyclesAndTheClosingMove) {
  struct Case {
    const char* what;
    int16_t loopPoint;
    const char* keys;  // a key typed during a run is taken at the end of a cycle
    const char* route;
  } cases[] = {
      {"one cycle, loop point 0", 0, "<F2>x<Esc>",
       "0->1 1340, 1->2 2010, 2->3 2680, 3->0 2680, 0->0 670"},
      {"two cycles, loop point 1", 1, "<F1>2<Enter><F2>xx<Esc>",
       "0->1 1340, 1->2 2010, 2->3 2680, 3->1 2680, 1->2 2010, 2->3 2680, 3->1 2680, 1->0 670"},
      {"loop point on the last point: later cycles only return there", 3, "<F1>3<Enter><F2>xxx<Esc>",
       "0->1 1340, 1->2 2010, 2->3 2680, 3->3 2680, 3->3 2680, 3->3 2680, 3->0 670"},
      {"loop point beyond the last point counts as the last", 7, "<F1>2<Enter><F2>xx<Esc>",
       "0->1 1340, 1->2 2010, 2->3 2680, 3->3 2680, 3->3 2680, 3->0 670"},
      {"negative loop point counts as 0", -4, "<F2>x<Esc>",
       "0->1 1340, 1->2 2010, 2->3 2680, 3->0 2680, 0->0 670"},
      {"no run: the closing move makes no step", 2, "<Esc>", "0->0 670"},
      {"Esc in the cycle entry after a run ends playback", 2, "<F2>x<F1>5<Esc>",
       "0->1 1340, 1->2 2010, 2->3 2680, 3->2 2680, 2->0 670"},
      {"a second run starts at the loop point", 2, "<F2>x<F2>x<Esc>",
       "0->1 1340, 1->2 2010, 2->3 2680, 3->2 2680, 2->3 2680, 3->2 2680, 2->0 670"},
  };
  for (const Case& c : cases) {
    start(c.keys);
    trajectory.loopPoint = c.loopPoint;
    EXPECT_EQ(play(), c.route) << c.what;
    EXPECT_EQ(simOffset(), AxisPositions{}) << c.what;
    EXPECT_EQ(trajectory.currentPoint, 0) << c.what;
    EXPECT_TRUE(lastKeyIsEsc()) << c.what;
    EXPECT_EQ(program.stepDelayCount, 670) << c.what;
    EXPECT_EQ(robotInterface.stepDelayCount, 670) << c.what;
  }
}

// Verify Esc waiting at the end of a cycle ends a run without a cycle count,
// with the arm at the loop point and the menu still there.
TEST_F(Playback, EscAtTheEndOfACycleEndsAnEndlessRun) {
  start("<F1>0<Enter><F2>ab<Esc><Esc>");
  trajectory.loopPoint = 2;
  EXPECT_EQ(play(),
            "0->1 1340, 1->2 2010, 2->3 2680, 3->2 2680, 2->3 2680, 3->2 2680, 2->3 2680, 3->2 2680, 2->0 670");
  EXPECT_EQ(program.cycleNumber, 3);
  EXPECT_EQ(program.cycleCount, 0);
}

// Verify a cycle count of 0 with no key typed runs on until the cycle
// counter has wrapped through 32767 and -32768 back to 0, 65,536 cycles.
TEST_F(Playback, CycleCountZeroEndsOnlyWhenTheCounterWraps) {
  start("<F1>0<Enter><F2>");
  trajectory.loopPoint = 3;  // later cycles are only the return move: quick
  traceState().enabled = false;
  EXPECT_EQ(exitStatusOf([] { runPlayback(); }), 3);  // back at the menu, the script used up
  EXPECT_EQ(program.cycleNumber, 0);
  EXPECT_EQ(trajectory.currentPoint, 3);
  EXPECT_EQ(text(5, 21, 30), " F1 │ Nombre de cycles :    0 ");
}

// Verify each point's pause is waited on arrival, the last point's too, and
// neither point 0's at the start nor the loop point's after the return move.
TEST_F(Playback, PausesAreWaitedOnArrival) {
  start("<F1>2<Enter><F2>xx<Esc>");
  trajectory.loopPoint = 1;
  trajectory.points[0].pause = 3;
  trajectory.points[1].pause = 7;
  trajectory.points[3].pause = 999;
  runPlayback();
  std::string trace = machine->trace();
  std::vector<std::string> delays;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("delay ", 0) == 0) delays.push_back(line);
  // Cycle 1: arrival at 1 and at 3; cycle 2 starts at 1: only the arrival at 3.
  EXPECT_EQ(delays, (std::vector<std::string>{"delay 700", "delay 99900", "delay 99900"}));
}

// Verify the status row during a run: labels in normal colours with the
// degree sign, counters in reverse video, cursor at column 50.
TEST_F(Playback, StatusRowShowsPointAndCycle) {
  start("");
  trajectory.currentPoint = 2;
  program.cycleNumber = 4;
  program.cycleCount = 12;
  drawPlaybackStatus();
  EXPECT_EQ(text(6, 21, 9), "Point n° ");
  EXPECT_EQ(text(15, 21, 9), "  2 /  3 ");
  EXPECT_EQ(text(30, 21, 9), "Cycle n° ");
  EXPECT_EQ(text(39, 21, 9), "  4 / 12 ");
  EXPECT_EQ(screenCell(13, 21).ch, U'°');
  EXPECT_EQ(screenCell(6, 21).attr, 0x07);
  EXPECT_EQ(screenCell(30, 21).attr, 0x07);
  for (int c : {15, 23, 39, 47}) EXPECT_EQ(screenCell(c, 21).attr, 0x70) << c;  // up to the blank after each
  for (int c : {24, 48}) EXPECT_EQ(screenCell(c, 21).attr, 0x07) << c;
  EXPECT_EQ(cursorColumn(), 50);
  EXPECT_EQ(cursorRow(), 21);
  // Wider numbers take the room they need.
  program.cycleNumber = -32768;
  program.cycleCount = 9999;
  trajectory.pointCount = 1000;
  showPlaybackCounters();
  EXPECT_EQ(text(15, 21, 10), "  2 /1000 ");
  EXPECT_EQ(text(39, 21, 13), "-32768 /9999 ");
}

// Verify the menu: title, the cycle count bar with 1 on entry, the F1 field,
// and the work area cleared on leaving.
TEST_F(Playback, MenuAndCycleCountEntry) {
  start("<F1>25<Enter>");
  program.cycleCount = 7;
  EXPECT_EQ(exitStatusOf([] { runPlayback(); }), 3);  // the script is used up at the menu
  EXPECT_NE(row(2).find("R E S T I T U T I O N   D ' U N E   T R A J E C T O I R E"), std::string::npos);
  EXPECT_EQ(program.cycleCount, 25);
  EXPECT_EQ(text(5, 21, 30), " F1 │ Nombre de cycles :   25 ");
  EXPECT_EQ(text(39, 21, 18), " F2 │ Restitution ");
  // Out of bounds asks again; the count stays as it was until a good one.
  start("<F1>-1<Enter>0<Enter><Esc>");
  writeAt(2, 10, "left over");
  runPlayback();
  EXPECT_EQ(program.cycleCount, 0);
  EXPECT_EQ(text(2, 10, 78), std::string(78, ' '));
}

// Verify that ordinary characters and other extended keys do nothing at the
// menu: no run, no entry.
TEST_F(Playback, OtherKeysAreIgnoredAtTheMenu) {
  start("a1<Enter><F5><Up><Esc>");
  EXPECT_EQ(play(), "0->0 670");
  EXPECT_EQ(program.cycleCount, 1);
  EXPECT_EQ(program.cycleNumber, 0);
}

// Gives point p a compiled body whose passage or main directive goes to
// `target`, and makes the directives act.
void sendBack(int p, int16_t target, int16_t passes) {
  PointDirectives& d = directiveTable[p];
  d.defined = true;
  d.passCount = passes;
  auto block = std::make_unique<DirectiveBlock>();
  block->thenAndMask = 0xFFFF;
  block->thenTarget = target;
  (passes > 0 ? d.passageDirective : d.mainDirective) = std::move(block);
  program.directivesLoaded = true;
  program.withInputsOutputs = true;
}

// Verify the directives choose the next point: a move that goes back uses
// the speed of the point after the one left, "PASSAGE" counts start again
// every cycle, a target beyond the trajectory counts as the following point,
// and "Sans les E/S" plays the points in order. A cycle longer than the list
// takes the keys typed during it.
TEST_F(Playback, DirectivesChooseTheNextPoint) {
  struct Case {
    const char* what;
    int point;
    int16_t target, passes;
    bool withInputsOutputs;
    const char* keys;
    const char* route;
  } cases[] = {
      {"the first departure from 2 goes back to 1, in each cycle", 2, 1, 1, true, "<F1>2<Enter><F2>abcd<Esc>",
       "0->1 1340, 1->2 2010, 2->1 2680, 1->2 2010, 2->3 2680, 3->0 2680, "
       "0->1 1340, 1->2 2010, 2->1 2680, 1->2 2010, 2->3 2680, 3->0 2680, 0->0 670"},
      {"a target beyond the last point", 1, 9, 0, true, "<F2>x<Esc>",
       "0->1 1340, 1->2 2010, 2->3 2680, 3->0 2680, 0->0 670"},
      {"without the inputs and outputs", 2, 1, 1, false, "<F2>x<Esc>",
       "0->1 1340, 1->2 2010, 2->3 2680, 3->0 2680, 0->0 670"},
  };
  for (const Case& c : cases) {
    start(c.keys);
    sendBack(c.point, c.target, c.passes);
    program.withInputsOutputs = c.withInputsOutputs;
    EXPECT_EQ(play(), c.route) << c.what;
    EXPECT_EQ(simOffset(), AxisPositions{}) << c.what;
  }
}

// Verify a cycle that directives never let reach the last point can still be
// stopped: Esc typed during it (after other keys) sends the arm straight back
// to the loop point and ends the run; the menu stays.
TEST_F(Playback, EscStopsACycleThatNeverEnds) {
  start("<F2>ab<Esc><Esc>");
  trajectory.loopPoint = 1;
  sendBack(2, 1, 0);  // from 2 always back to 1
  // The fifth move and those after it take a waiting key before they start:
  // a, b, then Esc at point 2; the return move keeps the last move's timing.
  EXPECT_EQ(play(),
            "0->1 1340, 1->2 2010, 2->1 2680, 1->2 2010, 2->1 2680, 1->2 2010, 2->1 2010, 1->0 670");
  EXPECT_EQ(program.cycleNumber, 1);
  EXPECT_EQ(simOffset(), AxisPositions{});
}

// Steps of the simulated arm made by the trace's coordinated moves.
long stepsOf(const std::vector<TracedMove>& moves) {
  long n = 0;
  for (const TracedMove& m : moves)
    for (int s : m.steps) n += s < 0 ? -s : s;
  return n;
}

// Verify a whole headless session on the simulator: teach three points by
// jogging with speeds 20, 30, 40, set loop point 1 in test mode, replay two
// cycles; the arm ends where the initialisation left it.
TEST(Session, TeachSetLoopPointAndReplayTwoCycles) {
  ScratchDir dir;
  AxisPositions referenced;
  {
    // The same start-up alone, to see where the initialisation leaves the arm.
    TestMachine m("x<F1><Esc>O");
    ASSERT_EQ(exitStatusOf([] { runProgram({}); }), 0);
    for (int c = 0; c < 6; ++c) referenced[c] = int16_t(simArm().position[c]);
  }
  TestMachine m(
      "x<F1>"                                                       // title, automatic initialisation
      "<F1>1<F2>20<Enter><F3>Z<F2>30<Enter><F3>33<F2>40<Enter><Esc>"  // teaching
      "<F2><F2><F3>1<Enter><Esc>"                                   // test mode: loop point 1
      "<F3><F2><F1>2<Enter><F2>xx<Esc>"                             // playback, two cycles
      "<Esc>O");
  ASSERT_EQ(exitStatusOf([] { runProgram({}); }), 0);
  EXPECT_EQ(trajectory.pointCount, 3);
  EXPECT_EQ(trajectory.points[3].position, (AxisPositions{{100, 100, 200, 0, 0, 0}}));
  EXPECT_EQ(trajectory.loopPoint, 1);
  std::vector<TracedMove> moves = coordinatedMoves(m.trace());
  ASSERT_GE(moves.size(), 8u);
  // The last eight moves are the playback's.
  EXPECT_EQ(route(moves, 0, int(moves.size()) - 8),
            "0->1 1340, 1->2 2010, 2->3 2680, 3->1 2680, 1->2 2010, 2->3 2680, 3->1 2680, 1->0 670");
  for (int c = 0; c < 6; ++c) EXPECT_EQ(simArm().position[c], referenced[c]) << "channel " << c;
  EXPECT_GT(stepsOf(moves), 0);
}

}  // namespace
