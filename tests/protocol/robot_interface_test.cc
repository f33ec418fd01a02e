// The step protocol against the trace of port writes and busy waits.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "interface/robot_interface.h"
#include "platform/ports.h"
#include "sim/arm.h"
#include "sim/sim_ports.h"
#include "startup/program_state.h"
#include "support/test_machine.h"

namespace {

constexpr uint16_t port = 0x280;
constexpr uint16_t d = 670;  // step delay at speed 10 on the nominal clock

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

int count(const std::vector<std::string>& trace, const std::string& line) {
  int n = 0;
  for (const auto& l : trace) n += l == line;
  return n;
}

// The ramp waits of a single-axis move: "spin N" lines of more than 400 turns
// other than the step delay.
std::vector<int> rampWaits(const std::vector<std::string>& trace) {
  std::vector<int> out;
  for (const auto& l : trace)
    if (l.rfind("spin ", 0) == 0) {
      int n = std::stoi(l.substr(5));
      if (n != d && n != 5) out.push_back(n);
    }
  return out;
}

// A card whose sensor byte is computed from the steps made so far.
struct FakeCard : PortBackend {
  std::function<uint8_t(const int* steps, int reads)> sensors;
  int steps[8] = {};
  int reads = 0;
  uint8_t last = 0;
  uint8_t in(uint16_t) override { return sensors ? sensors(steps, reads++) : 0; }
  void out(uint16_t, uint8_t value) override {
    if ((value & 0x40) && !(last & 0x40)) ++steps[value & 7];
    last = value;
  }
};

struct Protocol : ::testing::Test {
  TestMachine machine;
  FakeCard card;
  void SetUp() override {
    assignInterfacePort(port);
    setStepTiming(port, d);
    machine.trace();
  }
  void useFakeCard() { setPortBackend(&card); }
};

// Verify a move between equal vectors latches mask 0 and makes one empty pass.
TEST_F(Protocol, MoveAllAxesWithEqualVectorsMakesOneEmptyPass) {
  AxisPositions p;
  moveAllAxes(p, p);
  std::string expected =
      "out 0280 80\nspin 5\nspin 5\nout 0280 00\nspin 5\nspin 5\nout 0280 00\n";
  for (int c = 0; c < 6; ++c) expected += "spin 670\nspin 5\nout 0280 00\n";
  EXPECT_EQ(machine.trace(), expected);
}

// Verify channels with 3 and 1 steps: both step in pass 1, only the first after.
TEST_F(Protocol, MoveAllAxesStepsEachChannelOncePerPass) {
  AxisPositions from, to;
  to[0] = 3;
  to[2] = -1;
  moveAllAxes(from, to);
  auto trace = lines(machine.trace());
  EXPECT_EQ(trace[0], "out 0280 84");  // channel 2 falls
  EXPECT_EQ(count(trace, "out 0280 40"), 3);
  EXPECT_EQ(count(trace, "out 0280 42"), 1);
  // Four passes: three with steps, separated by S, and the empty last one.
  EXPECT_EQ(count(trace, "spin 670") - 3 - 1, 4 * 6);
}

// Verify every write and wait of a small move: the latch, one pulse per
// channel with steps left in each pass, the empty last pass.
TEST_F(Protocol, MoveAllAxesWritesEveryPulseAndWait) {
  const std::string idle = "spin 670\nspin 5\nout 0280 00\n";
  auto step = [&idle](int c) {
    return "out 0280 4" + std::to_string(c) + "\nspin 670\nout 0280 0" + std::to_string(c) + "\n" + idle;
  };
  AxisPositions from, to;
  from[4] = 7;
  to[1] = 1;  // one step up
  to[4] = 5;  // two steps down: bit 4 of the mask
  moveAllAxes(from, to);
  std::string expected = "out 0280 90\nspin 5\nspin 5\nout 0280 10\nspin 5\nspin 5\nout 0280 00\n";
  expected += idle + step(1) + idle + idle + step(4) + idle + "spin 5\n";
  expected += idle + idle + idle + idle + step(4) + idle + "spin 5\n";
  for (int c = 0; c < 6; ++c) expected += idle;
  EXPECT_EQ(machine.trace(), expected);
}

// Verify a difference beyond 16 bits still makes |T - F| steps the right way.
TEST_F(Protocol, MoveAllAxesHandlesDifferencesBeyondSixteenBits) {
  resetSimArm();
  setPortBackend(&simulatedPorts());
  int32_t before = simArm().position[1];
  AxisPositions from, to;
  from[1] = -30000;
  to[1] = 30000;
  setStepTiming(port, 1);
  moveAllAxes(from, to);
  EXPECT_EQ(simArm().position[1] - before, 60000);
}

// Verify a one-step jog: the latch, one pulse pair and no ramp wait.
TEST_F(Protocol, MoveSingleAxisWithOneStep) {
  moveSingleAxis(0x43, 0x44, 0x08, 1);
  EXPECT_EQ(machine.trace(),
            "spin 5\nout 0280 88\nspin 670\nspin 5\nspin 5\nspin 5\nout 0280 08\nspin 670\nspin 5\n"
            "spin 670\nout 0280 00\nspin 5\n"
            "out 0280 43\nspin 670\nout 0280 03\nspin 670\nspin 5\nout 0280 00\nspin 5\n"
            "out 0280 44\nspin 670\nout 0280 04\nspin 670\nout 0280 00\n");
  EXPECT_EQ(program.stepsDone, 1);
}

// Verify the ramp of short and long jogs.
TEST_F(Protocol, MoveSingleAxisRamps) {
  moveSingleAxis(0x40, 0, 0, 8);
  EXPECT_EQ(rampWaits(lines(machine.trace())), (std::vector<int>{935, 920, 935, 950, 965, 980, 995}));

  moveSingleAxis(0x40, 0, 0, 40);
  auto waits = rampWaits(lines(machine.trace()));
  ASSERT_EQ(waits.size(), 39u);
  EXPECT_EQ(waits[8], 815);     // nine steps of acceleration...
  EXPECT_EQ(waits.back(), 1265);  // ...then thirty of deceleration

  moveSingleAxis(0x40, 0, 0, 100);
  waits = rampWaits(lines(machine.trace()));
  EXPECT_EQ(waits[29], 500);  // cruise reached after 30 steps
  EXPECT_EQ(waits[68], 500);
  EXPECT_EQ(waits.back(), 950);
}

// Verify the grip stop: disarm only below 300 remaining, cut to 300 above.
TEST_F(Protocol, GripStopCutsTheCloseTo300StepsAfterTheSensor) {
  useFakeCard();
  card.sensors = [](const int* steps, int) { return uint8_t(steps[5] >= 500 ? 0x20 : 0); };
  struct Case {
    int16_t steps;
    int16_t expectedDone;
  } cases[] = {
      {2500, 800},  // 2000 remain when the sensor comes on
      {620, 620},   // 120 remain: the move goes on to its end
  };
  for (const Case& c : cases) {
    card.steps[5] = 0;
    program.gripWatch = 1;
    moveSingleAxis(0x45, 0, 0x20, c.steps);
    EXPECT_EQ(card.steps[5], c.expectedDone) << c.steps;
    EXPECT_EQ(program.stepsDone, c.expectedDone) << c.steps;
    EXPECT_EQ(program.gripWatch, 0) << c.steps;
  }
}

// Verify the grip sensor is not looked at unless channel 5 is first and armed.
TEST_F(Protocol, GripStopNeedsChannelFiveFirstAndTheWatchArmed) {
  useFakeCard();
  card.sensors = [](const int*, int) { return uint8_t(0x20); };
  program.gripWatch = 0;
  moveSingleAxis(0x45, 0, 0x20, 1000);
  EXPECT_EQ(program.stepsDone, 1000);
  program.gripWatch = 1;
  moveSingleAxis(0x44, 0x45, 0x20, 1000);
  EXPECT_EQ(program.stepsDone, 1000);
  EXPECT_EQ(card.reads, 0);
  EXPECT_EQ(program.gripWatch, 1);
}

// Verify a step count below 1 makes no step and reports none.
TEST_F(Protocol, MoveSingleAxisBelowOneStepDoesNothing) {
  program.stepsDone = 7;
  moveSingleAxis(0x40, 0, 0, 0);
  moveSingleAxis(0x40, 0, 0, -5);
  EXPECT_EQ(machine.trace(), "");
  EXPECT_EQ(program.stepsDone, 0);
}

// Verify a delay count of 0 is the longest wait, not none.
TEST_F(Protocol, DelayCountZeroWaits65536Turns) {
  setStepTiming(port, 0);
  AxisPositions p;
  moveAllAxes(p, p);
  EXPECT_NE(machine.trace().find("spin 65536\n"), std::string::npos);
}

// Verify the search's directions, its end, and a flickering sensor.
TEST_F(Protocol, FindReferenceRunsEachChannelToItsEdge) {
  useFakeCard();
  // Channel 0 starts inactive, comes on after 3 steps, flickers off once at
  // 5 steps; channels 1 and 2 start active and go off after 2 steps; 3 and 5
  // change after 1 step.
  card.sensors = [](const int* s, int) {
    uint8_t b = 0;
    if (s[0] >= 3 && s[0] != 4) b |= 0x01;
    if (s[1] < 2) b |= 0x02;
    if (s[2] < 2) b |= 0x04;
    if (s[3] >= 1) b |= 0x08;
    if (s[5] >= 1) b |= 0x20;
    return b;
  };
  EXPECT_TRUE(findReference());
  auto trace = lines(machine.trace());
  // 0, 3, 4, 5 start inactive: their bits are set; 1 and 2 start active: set too.
  EXPECT_EQ(trace[1], "out 0280 bf");
  EXPECT_EQ(card.steps[0], 3);
  EXPECT_EQ(card.steps[1], 2);
  EXPECT_EQ(card.steps[4], 0);
  EXPECT_EQ(robotInterface.referencePending, 0);
}

// Verify every read, write and wait of a search: the start reading, the
// latch without a closing 0, then per sensed channel a reading and either a
// step pulse or one step delay; channel 4 is skipped.
TEST_F(Protocol, FindReferenceReadsAndWritesInOrder) {
  useFakeCard();
  // Channel 1 starts active, the others inactive; each sensed channel's
  // sensor changes with its first step.
  card.sensors = [](const int* s, int) {
    uint8_t b = s[1] >= 1 ? 0 : 0x02;
    for (int c : {0, 2, 3, 5})
      if (s[c] >= 1) b |= uint8_t(1 << c);
    return b;
  };
  EXPECT_TRUE(findReference());
  std::string expected = "in 0280 02\nout 0280 bb\nspin 670\nout 0280 3b\nspin 670\n";
  const char* readings[] = {"02", "03", "01", "05", "0d"};
  const int channels[] = {0, 1, 2, 3, 5};
  for (int i = 0; i < 5; ++i) {
    const std::string c = std::to_string(channels[i]);
    expected += std::string("in 0280 ") + readings[i] + "\nout 0280 4" + c + "\nspin 670\nout 0280 0" + c +
                "\nspin 670\nout 0280 00\n";
  }
  for (int i = 0; i < 5; ++i) expected += "in 0280 2d\nspin 670\n";
  EXPECT_EQ(machine.trace(), expected);
}

// Verify the flicker: a channel back at its starting value steps again, but
// its pending bit stays cleared, so the search ends with the other channels.
TEST_F(Protocol, FindReferenceStepsAgainAfterAFlicker) {
  useFakeCard();
  int readingsOn = 0;
  card.sensors = [&readingsOn](const int* s, int) {
    uint8_t b = uint8_t((s[2] >= 1 ? 0x04 : 0) | (s[3] >= 1 ? 0x08 : 0) | (s[5] >= 1 ? 0x20 : 0));
    if (s[1] >= 4) b |= 0x02;
    // After its first step, on for the four readings of the other channels in
    // pass 1 and channel 0's own reading in pass 2; off again from then on.
    if (s[0] == 1 && readingsOn++ < 5) b |= 0x01;
    return b;
  };
  EXPECT_TRUE(findReference());
  // Pass 1 steps channel 0; pass 2 sees its sensor on; passes 3 to 5 step it
  // again, each before channel 1, which changes in pass 5.
  EXPECT_EQ(card.steps[1], 4);
  EXPECT_EQ(card.steps[0], 4);
}

// Verify a sensor that never changes makes the search give up at its pass
// limit, or when the abort check (asked between passes) says so.
TEST_F(Protocol, FindReferenceGivesUpAtItsLimitOrOnAbort) {
  static int abortChecks;
  struct Case {
    long passLimit;
    bool (*abort)();
    int steps;
  } cases[] = {
      {50, nullptr, 50},
      {0, [] { return ++abortChecks == 3; }, 3},
  };
  for (const Case& c : cases) {
    useFakeCard();
    card = FakeCard{};
    card.sensors = [](const int*, int) { return uint8_t(0); };
    abortChecks = 0;
    robotInterface.referencePassLimit = c.passLimit;
    robotInterface.referenceAbort = c.abort;
    EXPECT_FALSE(findReference()) << c.steps;
    EXPECT_EQ(card.steps[0], c.steps);
    EXPECT_EQ(robotInterface.referencePending, 0x2F);
  }
  robotInterface.referenceAbort = nullptr;
}

// Verify the start pulse.
TEST_F(Protocol, StartPulse) {
  sendStartPulse();
  EXPECT_EQ(machine.trace(), "out 0280 47\nout 0280 00\n");
}

}  // namespace
