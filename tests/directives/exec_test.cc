// Directive execution: conditions on the inputs, output masks, pass counts,
// tempos and targets, alone and during playback of a hand-made pair of
// trajectory files.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "files/trajectory_files.h"
#include "fixtures/five_points.h"
#include "language/directives.h"
#include "platform/ports.h"
#include "sim/arm.h"
#include "startup/program_state.h"
#include "startup/startup.h"
#include "support/scratch_dir.h"
#include "support/test_machine.h"
#include "trajectory/directive_exec.h"
#include "trajectory/playback.h"
#include "trajectory/store.h"

namespace {

// The trace lines that start with one of `prefixes`, joined by ", ".
std::string linesOf(const std::string& trace, std::initializer_list<const char*> prefixes) {
  std::istringstream in(trace);
  std::string out;
  for (std::string line; std::getline(in, line);)
    for (const char* p : prefixes)
      if (line.rfind(p, 0) == 0) out += (out.empty() ? "" : ", ") + line;
  return out;
}

// Verify conditions against the input port: active-low lines, the postfix
// operators, bits 8-15 always on, one port reading per evaluation, and
// malformed conditions false without reading past the stack.
TEST(Conditions, EvaluateAgainstTheInputPort) {
  TestMachine m;
  struct Case {
    std::string condition;
    uint8_t port;
    bool holds;
  } cases[] = {
      {"A", 0xFE, true},       {"A", 0xFF, false},       {"AB|", 0xFD, true},     {"AB&", 0xFD, false},
      {"A^", 0xFF, true},      {"A^", 0xFE, false},      {"H", 0x7F, true},       {"BC^&A|", 0xFD, true},
      {"BC^&A|", 0xF9, false}, {"BC^&A|", 0xFA, true},   {"I", 0xFF, true},       {"P^", 0x00, false},
      // Not as the compiler writes them: false.
      {"&", 0x00, false},      {"A&", 0x00, false},      {"A|", 0x00, false},     {"^", 0x00, false},
      {"AB", 0x00, false},     {"AX", 0x00, false},      {"Q", 0x00, false},      {"", 0x00, false},
      {std::string(255, 'A'), 0x00, false},              {std::string(300, 'A'), 0x00, false},
      {std::string(254, 'A') + std::string(253, '&'), 0x00, true},
  };
  for (const Case& c : cases) {
    simIoCard().inputs = c.port;
    m.trace();
    EXPECT_EQ(evaluateCondition(c.condition), c.holds) << c.condition.substr(0, 12) << " with " << int(c.port);
    char reading[16];
    std::snprintf(reading, sizeof reading, "in 0300 %02x", c.port);
    EXPECT_EQ(linesOf(m.trace(), {"in "}), reading) << c.condition.substr(0, 12);
    EXPECT_EQ(program.inputState, 0xFF00 | uint8_t(~c.port));
  }
}

// Verify the masks: AND first, then OR, the low byte written every time.
TEST(Outputs, MasksSwitchTheLines) {
  TestMachine m;
  struct Case {
    uint16_t before, andMask, orMask, after;
    const char* written;
  } cases[] = {
      {0x0020, 0xFFDF, 0x0008, 0x0008, "out 0300 08"},  // S3 on, S5 off
      {0x0008, 0xFFF7, 0x0008, 0x0008, "out 0300 08"},  // ^S3 and S3: on
      {0x0081, 0xFFFF, 0x0000, 0x0081, "out 0300 81"},  // unchanged, written again
      {0x00FF, 0x0000, 0x0100, 0x0100, "out 0300 00"},  // the high byte never reaches the port
  };
  for (const Case& c : cases) {
    program.outputState = c.before;
    applyOutputMasks(c.andMask, c.orMask);
    EXPECT_EQ(program.outputState, c.after);
    EXPECT_EQ(linesOf(m.trace(), {"out "}), c.written);
    EXPECT_EQ(simIoCard().outputs, uint8_t(c.after));
  }
}

// Verify a block takes its then branch when its condition is empty or
// holds, its else branch otherwise, with the branch's masks and target.
TEST(Outputs, BlockChoosesItsBranch) {
  TestMachine m;
  DirectiveBlock block{"A", 0xFFFF, 0x0001, 0xFFFE, 0x0002, 4, 7};
  simIoCard().inputs = 0xFE;
  EXPECT_EQ(executeDirective(block), 4);
  EXPECT_EQ(program.outputState, 0x0001);
  simIoCard().inputs = 0xFF;
  EXPECT_EQ(executeDirective(block), 7);
  EXPECT_EQ(program.outputState, 0x0002);
  block.condition.clear();
  EXPECT_EQ(executeDirective(block), 4);
  EXPECT_EQ(program.outputState, 0x0003);
}

// A machine whose trajectory has points 0..6, with directives active.
struct NextPoint : testing::Test {
  TestMachine machine;
  void SetUp() override {
    trajectory.pointCount = 6;
    program.directivesLoaded = true;
    program.withInputsOutputs = true;
    machine.trace();
  }
  static std::unique_ptr<DirectiveBlock> goTo(int16_t target, uint16_t orMask = 0) {
    return std::make_unique<DirectiveBlock>(DirectiveBlock{"", 0xFFFF, orMask, 0, 0, target, 0});
  }
};

// Verify the point after p comes back at once, without outputs or waits,
// when directives are not loaded, when playback runs without the inputs
// and outputs, or when p has no directives.
TEST_F(NextPoint, InactiveDirectivesDoNothing) {
  directiveTable[3].defined = true;
  directiveTable[3].tempo = 20;
  directiveTable[3].mainDirective = goTo(1, 0x0008);
  struct Case {
    bool loaded, withIo;
    int16_t p;
  } cases[] = {{false, true, 3}, {true, false, 3}, {true, true, 2}};
  for (const Case& c : cases) {
    program.directivesLoaded = c.loaded;
    program.withInputsOutputs = c.withIo;
    EXPECT_EQ(nextPoint(c.p), c.p + 1);
    EXPECT_EQ(machine.trace(), "");
    EXPECT_EQ(program.outputState, 0);
  }
}

// Verify the targets: 0, the following point, and numbers outside the
// trajectory all continue with p + 1; a target inside is taken; the outputs
// are switched before the tempo is waited.
TEST_F(NextPoint, TargetsAndTempo) {
  struct Case {
    int16_t target;
    int16_t next;
  } cases[] = {{0, 3}, {3, 3}, {1, 1}, {6, 6}, {7, 3}, {-3, 3}, {1000, 3}};
  for (const Case& c : cases) {
    clearDirectives();
    directiveTable[2].defined = true;
    directiveTable[2].tempo = 20;
    directiveTable[2].mainDirective = goTo(c.target, 0x0008);
    EXPECT_EQ(nextPoint(2), c.next) << c.target;
    EXPECT_EQ(linesOf(machine.trace(), {"out ", "delay "}), "out 0300 08, delay 2000") << c.target;
  }
  // A point with only its flag: the following point, after its tempo.
  clearDirectives();
  directiveTable[5].defined = true;
  directiveTable[5].tempo = 1000;
  EXPECT_EQ(nextPoint(5), 6);
  EXPECT_EQ(machine.trace(), "delay 100000\n");
  // An empty body, and a negative tempo from a damaged file: no wait.
  directiveTable[5].tempo = -5;
  EXPECT_EQ(nextPoint(5), 6);
  EXPECT_EQ(machine.trace(), "");
}

// Verify "PASSAGE 2" going to point 1 at point 4 without a main directive:
// the first two departures of a cycle go to 1, the later ones to 5, and a
// new cycle counts again; a missing passage directive still counts passes.
TEST_F(NextPoint, PassCountsPerCycle) {
  directiveTable[4].defined = true;
  directiveTable[4].passCount = 2;
  directiveTable[4].passageDirective = goTo(1);
  std::vector<int> route;
  for (int cycle = 0; cycle < 2; ++cycle) {
    resetPassCounts(trajectory.pointCount);
    for (int i = 0; i < 4; ++i) route.push_back(nextPoint(4));
  }
  EXPECT_EQ(route, (std::vector<int>{1, 1, 5, 5, 1, 1, 5, 5}));
  directiveTable[4].passageDirective.reset();
  directiveTable[4].mainDirective = goTo(2);
  resetPassCounts(trajectory.pointCount);
  route.clear();
  for (int i = 0; i < 3; ++i) route.push_back(nextPoint(4));
  EXPECT_EQ(route, (std::vector<int>{5, 5, 2}));
}

// Loads FIVE.TRA and FIVE.TDC through the Lit/Sauve menu, then runs
// playback with or without the inputs and outputs. No key waits during the
// run; the script ends at the playback menu afterwards.
struct HandMadePlayback : testing::Test {
  ScratchDir dir;
  std::unique_ptr<TestMachine> machine;
  std::string play(bool withInputsOutputs, const std::string& playbackKeys = "<F2>") {
    dir.write("FIVE.TRA", fivePointsTra());
    dir.write("FIVE.TDC", fivePointsTdc());
    machine = std::make_unique<TestMachine>("<F3>FIVE<Enter>" + playbackKeys);
    program.calibrationCount = 20000;
    assignInterfacePort(0x280);
    fileMenu();
    EXPECT_TRUE(program.directivesLoaded);
    program.withInputsOutputs = withInputsOutputs;
    machine->trace();
    EXPECT_EQ(exitStatusOf([] { runPlayback(); }), 3);
    return linesOf(machine->trace(), {"out 0300", "delay "});
  }
};

// Verify the hand-made pair played "Avec les E/S": point 2's passage
// directive sends the arm back to point 1 twice, each time after TEMPO 10,
// then the main directive switches S3 on and the arm goes on: the pauses
// (point k waits k tenths) show the order 0 1 2 1 2 1 2 3 4 5.
TEST_F(HandMadePlayback, WithInputsOutputsFollowsTheDirectives) {
  EXPECT_EQ(play(true),
            "delay 100, delay 200, out 0300 00, delay 1000, "
            "delay 100, delay 200, out 0300 00, delay 1000, "
            "delay 100, delay 200, out 0300 08, delay 1000, "
            "delay 300, delay 400, delay 500");
  EXPECT_EQ(simIoCard().outputs, 0x08);
  EXPECT_EQ(program.outputState, 0x0008);
}

// Verify the same run "Sans les E/S" visits 0 to 5 in order and writes no
// output.
TEST_F(HandMadePlayback, WithoutInputsOutputsVisitsThePointsInOrder) {
  EXPECT_EQ(play(false), "delay 100, delay 200, delay 300, delay 400, delay 500");
  EXPECT_EQ(simIoCard().outputs, 0x00);
}

// Verify a second cycle counts the passes afresh (playback zeroes them at
// each cycle start); S3 stays on from the first cycle, so every block now
// writes 08.
TEST_F(HandMadePlayback, EveryCycleCountsThePassesAgain) {
  const std::string first =
      "delay 100, delay 200, out 0300 00, delay 1000, "
      "delay 100, delay 200, out 0300 00, delay 1000, "
      "delay 100, delay 200, out 0300 08, delay 1000, "
      "delay 300, delay 400, delay 500";
  const std::string second =
      "delay 100, delay 200, out 0300 08, delay 1000, "
      "delay 100, delay 200, out 0300 08, delay 1000, "
      "delay 100, delay 200, out 0300 08, delay 1000, "
      "delay 300, delay 400, delay 500";
  EXPECT_EQ(play(true, "<F1>2<Enter><F2>"), first + ", " + second);
}

// Verify the whole road from the main menu: F4 loads the pair, F3 with F1
// ("Avec les E/S") plays it and the outputs switch; the main menu comes
// back in between.
TEST(Session, LoadFromTheMainMenuAndPlayWithTheInputsOutputs) {
  ScratchDir dir;
  dir.write("FIVE.TRA", fivePointsTra());
  dir.write("FIVE.TDC", fivePointsTdc());
  TestMachine m("x<F2><Esc>" "<F4><F3>FIVE<Enter>" "<F3><F1><F2>");
  EXPECT_EQ(exitStatusOf([] { runProgram({}); }), 3);  // waits at the playback menu
  EXPECT_EQ(trajectory.pointCount, 5);
  EXPECT_TRUE(program.directivesLoaded);
  EXPECT_EQ(linesOf(m.trace(), {"out 0300", "delay 1000"}),
            "out 0300 00, out 0300 00, delay 1000, out 0300 00, delay 1000, out 0300 08, delay 1000");
  EXPECT_EQ(simIoCard().outputs, 0x08);
}

}  // namespace
