// The initialisation screen: the automatic search on the simulated arm,
// POSITION.INI, the manual initialisation and how the screen is left.
#include <gtest/gtest.h>

#include <string>

#include "interface/initialise.h"
#include "interface/robot_interface.h"
#include "manual/jog_fixture.h"
#include "platform/exit.h"
#include "platform/screen.h"
#include "screen/keys.h"
#include "sim/arm.h"
#include "startup/program_state.h"
#include "startup/startup.h"
#include "support/scratch_dir.h"
#include "support/test_machine.h"
#include "trajectory/store.h"

namespace {

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

// POSITION.INI's bytes for six little-endian words.
std::string positionFile(std::initializer_list<int> words) {
  std::string bytes;
  for (int w : words) {
    bytes += char(w & 0xFF);
    bytes += char((w >> 8) & 0xFF);
  }
  return bytes;
}

// The direction latches of the searches in a trace: the first byte of each.
int searchCount(const std::string& trace) {
  return countLines(trace, "out 0280 b9") + countLines(trace, "out 0280 96");
}

const std::string searchMessage = "Initialisation automatique du robot ...";

// Verify F1 on the simulated arm: the blinking message at row 21, a first
// search onto every sensor's edge, a second one because channel 0's sensor
// is then active, and the arm ends one step out of each active zone with
// channel 0 having left its zone rising.
TEST(AutomaticInitialisation, EndsOnTheSimulatorsEdges) {
  TestMachine m("<F1>");
  useSensorCard();
  initialiseArm();
  EXPECT_TRUE(program.autoReferenced);
  EXPECT_TRUE(lastKeyIs(keyF1));
  EXPECT_EQ(text(5, 21, int(searchMessage.size())), searchMessage);
  EXPECT_EQ(screenCell(5, 21).attr, 0x8F);  // white, blinking, on black
  EXPECT_EQ(screenCell(43, 21).attr, 0x8F);
  const SimArm& arm = simArm();
  const int expected[6] = {1, -1, -1, 1, 0, 1};  // edge + 1, or - 1 for 1 and 2
  for (int c = 0; c < 6; ++c) EXPECT_EQ(arm.position[c] - simReferenceEdge[c], expected[c]) << c;
  EXPECT_EQ(simSensorBits(arm), 0);
  const std::string trace = m.trace();
  // From the start pose every sensor is off: mask 0x39 (0, 3, 4, 5 lower);
  // on the edges every sensed one is on: mask 0x16 (1, 2, 4 lower).
  EXPECT_NE(trace.find("in 0280 00\nout 0280 b9\nspin 7\nout 0280 39\nspin 7\n"), std::string::npos);
  EXPECT_NE(trace.find("in 0280 2f\nout 0280 96\nspin 7\nout 0280 16\nspin 7\n"), std::string::npos);
  EXPECT_EQ(searchCount(trace), 2);
  EXPECT_EQ(arm.stepsMade[0], 1201);
  EXPECT_EQ(arm.stepsMade[4], 0);
  // No count is set by the automatic initialisation.
  EXPECT_EQ(trajectory.points[0].position, AxisPositions{});
}

// Verify F5, F1 from the main menu on the simulator: two searches, the arm
// on its edges, the main menu back.
TEST(AutomaticInitialisation, F5F1FromTheMainMenu) {
  ScratchDir dir;
  TestMachine m("x<F2><Esc><F5><F1>");
  EXPECT_EQ(exitStatusOf([] { runProgram({}); }), 3);  // waits in the main menu
  EXPECT_TRUE(program.autoReferenced);
  const int expected[6] = {1, -1, -1, 1, 0, 1};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(simArm().position[c] - simReferenceEdge[c], expected[c]) << c;
  EXPECT_EQ(searchCount(m.trace()), 2);
  EXPECT_EQ(trimmed(text(3, 2, 77)), "M E N U   P R I N C I P A L");
}

// Verify one search only when channel 0's sensor is off after the first
// (it started on, in its zone, and left it rising).
TEST(AutomaticInitialisation, OneSearchWhenChannel0EndsOff) {
  TestMachine m("<F1>");
  useSensorCard();
  simArm().position[0] = simReferenceEdge[0] - 5;  // inside the active zone
  initialiseArm();
  EXPECT_TRUE(program.autoReferenced);
  EXPECT_EQ(simArm().position[0], simReferenceEdge[0] + 1);
  EXPECT_EQ(countLines(m.trace(), "out 0280 b8"), 1);  // 0 rises, 3, 4, 5 lower
  EXPECT_EQ(searchCount(m.trace()), 0);
}

// Verify keys typed before the search ends are all kept for the next key
// waits, Esc included: none is taken by the search.
TEST(AutomaticInitialisation, KeysTypedDuringTheSearchAreKept) {
  TestMachine m("<F1><Esc>Q<F3>");
  useSensorCard();
  initialiseArm();
  EXPECT_TRUE(program.autoReferenced);
  EXPECT_TRUE(lastKeyIs(keyF1));
  for (KeyCode expected : {KeyCode{keyEsc, true}, KeyCode{'Q', false}, KeyCode{keyF3, true}}) {
    readKeyCode();
    EXPECT_EQ(lastKey.code, expected.code);
    EXPECT_EQ(lastKey.extended, expected.extended);
  }
}

// Verify POSITION.INI: read after each search when it was there at start-up,
// only its first twelve bytes, each word exactly; absent at start-up, never.
TEST(AutomaticInitialisation, PositionFileValues) {
  struct Case {
    bool presentAtStart;
    std::string bytes;  // empty: no file
    double corrections[5];
    int16_t handOpening;
  } cases[] = {
      {true, positionFile({1, -2, 300, 32767, -32768, 1234}), {1, -2, 300, 32767, -32768}, 1234},
      {true, positionFile({5, 6, 7, 8, 9, -300, 77}), {5, 6, 7, 8, 9}, -300},  // 14 bytes
      {false, positionFile({1, 2, 3, 4, 5, 6}), {0, 0, 0, 0, 0}, 0},  // created after start-up
      {false, "", {0, 0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    if (!c.bytes.empty()) dir.write("POSITION.INI", c.bytes);
    TestMachine m("<F1>");
    useSensorCard();
    program.positionFilePresent = c.presentAtStart;
    initialiseArm();
    EXPECT_TRUE(program.autoReferenced);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(program.referenceCorrections[i], c.corrections[i]) << i;
    EXPECT_EQ(program.handOpening, c.handOpening);
  }
}

// Verify POSITION.INI errors end the program with their runtime error: a
// file shorter than 12 bytes (100), a file removed after start-up (2).
TEST(AutomaticInitialisation, PositionFileErrorsAreFatal) {
  struct Case {
    std::string bytes;
    int status;
  } cases[] = {
      {positionFile({1, 2, 3, 4, 5}) + "x", 100},
      {"", 100},
      {"-", 2},  // no file at all
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    if (c.bytes != "-") dir.write("POSITION.INI", c.bytes);
    TestMachine m("<F1>");
    useSensorCard();
    program.positionFilePresent = true;
    std::string report;
    int status = -1;
    try {
      initialiseArm();
    } catch (const ProgramExit& e) {
      status = e.code;
      report = e.report;
    }
    EXPECT_EQ(status, c.status) << c.bytes.size();
    EXPECT_EQ(report, "Runtime error " + std::to_string(c.status)) << c.bytes.size();
  }
}

// Verify a POSITION.INI shorter than 12 bytes ends the whole program with
// "Runtime error 100" after the search of start-up.
TEST(AutomaticInitialisation, ShortPositionFileEndsTheProgram) {
  ScratchDir dir;
  dir.write("POSITION.INI", "0123456789");
  TestMachine m("x<F1>");
  int status = -1;
  std::string report;
  try {
    runProgram({});
  } catch (const ProgramExit& e) {
    status = e.code;
    report = e.report;
  }
  EXPECT_EQ(status, 100);
  EXPECT_EQ(report, "Runtime error 100");
}

// Verify a search whose sensors never all change gives up at its step limit:
// the alert names the channels whose sensors never changed, POSITION.INI is
// not read, the arm is not taken as referenced, and the initialisation
// screen comes back.
TEST(AutomaticInitialisation, UnfinishedSearchAlertAndScreenBack) {
  struct Case {
    uint8_t stuckMask;  // sensors held at their start value
    const char* names;
  } cases[] = {
      {0x20, "Capteurs restés sans changement : Doigt"},
      {0x03, "Capteurs restés sans changement : Base, Epaule"},
      {0x2F, "Capteurs restés sans changement : Base, Epaule, Coude, Poignet, Doigt"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.write("POSITION.INI", positionFile({1, 2, 3, 4, 5, 6}));
    TestMachine m("<F1>");
    useSensorCard();
    program.positionFilePresent = true;
    program.autoReferenced = true;  // from an earlier initialisation
    robotInterface.referencePassLimit = 2000;  // enough for the others
    simArm().forcedSensorsMask = c.stuckMask;
    simArm().forcedSensors = 0;
    EXPECT_EQ(exitStatusOf([] { initialiseArm(); }), 3);  // waits on the alert
    EXPECT_EQ(trimmed(text(2, 21, 78)), "L'initialisation automatique n'a pas abouti !!!");
    EXPECT_EQ(trimmed(text(2, 22, 78)), c.names);
    EXPECT_EQ(screenCell(40, 21).attr, 0x0F);
    EXPECT_FALSE(program.autoReferenced);
    EXPECT_EQ(program.handOpening, 0);
    EXPECT_EQ(searchCount(m.trace()), 1);
  }

  // The key that dismisses the alert is read on the initialisation screen.
  TestMachine m("<F1><Esc>");
  useSensorCard();
  robotInterface.referencePassLimit = 100;
  simArm().forcedSensorsMask = 0x01;
  simArm().forcedSensors = 0;
  initialiseArm();
  EXPECT_TRUE(lastKeyIsEsc());
  EXPECT_FALSE(program.autoReferenced);
  EXPECT_EQ(text(5, 21, 22), " F1 │ Automatique     ");
  EXPECT_EQ(trimmed(text(3, 2, 77)), "I N I T I A L I S A T I O N");
}

// Verify how the screen is left: Esc only when the operator pressed it, no
// key after a manual initialisation or without sensors, none when the last
// Cartesian target was unreachable; other keys are ignored.
TEST(InitialisationScreen, KeyLeftInLastKey) {
  struct Case {
    bool sensors;
    bool reachable;
    const char* keys;
    uint8_t code;
  } cases[] = {
      {true, true, "<Esc>", keyEsc},
      {true, true, "x1<F3><Enter><F5><Esc>", keyEsc},
      {true, true, "<F2><Esc>", 0},
      {true, true, "<F2><F2>", 0},
      {false, true, "<Esc>", 0},
      {true, false, "<Esc>", 0},
  };
  for (const Case& c : cases) {
    TestMachine m(c.keys);
    useSensorCard();
    portConfig.sensorsEnabled = c.sensors;
    program.targetReachable = c.reachable;
    initialiseArm();
    EXPECT_EQ(lastKey.code, c.code) << c.keys;
    EXPECT_FALSE(program.manualReferencing) << c.keys;
    EXPECT_EQ(simArm().stepsMade[0], 0) << c.keys;
  }
}

// Verify the manual initialisation: point 0 is cleared (the other points
// kept), the jog screen under bar 16 moves the arm, F2 memorises, and the
// arm is not taken as automatically referenced.
TEST(ManualInitialisation, ClearsPoint0AndJogs) {
  struct Case {
    bool sensors;
    const char* keys;
  } cases[] = {{true, "<F2>1"}, {false, "1"}};
  for (const Case& c : cases) {
    TestMachine m(c.keys);
    useSensorCard();
    portConfig.sensorsEnabled = c.sensors;
    program.autoReferenced = true;
    trajectory.pointCount = 2;
    trajectory.points[0] = TrajectoryPoint{{{1, 2, 3, 4, 5, 6}}, 7, 8, 9, 10, 11};
    trajectory.points[1] = TrajectoryPoint{{{9, 9, 9, 9, 9, 9}}, 1, 2, 3, 4, 5};
    EXPECT_EQ(exitStatusOf([] { initialiseArm(); }), 3);  // still jogging
    EXPECT_TRUE(program.manualReferencing);
    EXPECT_EQ(trajectory.points[0].position, (AxisPositions{{100, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(trajectory.points[0].pause, 0);
    EXPECT_EQ(trajectory.points[1], (TrajectoryPoint{{{9, 9, 9, 9, 9, 9}}, 1, 2, 3, 4, 5}));
    EXPECT_EQ(trimmed(text(3, 2, 77)), "I N I T I A L I S A T I O N");
    EXPECT_EQ(text(5, 20, 17), " F1 │ Pause     :");
    EXPECT_EQ(text(5, 22, 23), " F2 │ Mémorisation     ");
    EXPECT_EQ(text(2, 4, 8), "Point N°");
    EXPECT_EQ(text(10, 7, 7), "   100 ");
  }

  TestMachine m("<F2>1<F2>");
  useSensorCard();
  program.autoReferenced = true;
  initialiseArm();
  EXPECT_FALSE(program.autoReferenced);
  EXPECT_FALSE(program.manualReferencing);
  EXPECT_EQ(lastKey.code, 0);
  EXPECT_EQ(trajectory.points[0].position[0], 100);
  EXPECT_EQ(trimmed(text(2, 7, 78)), "");  // the work area is cleared
}

// Verify the start-up loop: Esc on the initialisation screen at start-up ends
// the program at once; Esc after F5 goes back to the main menu.
TEST(InitialisationScreen, EscAtStartUpAndAfterF5) {
  {
    ScratchDir dir;
    TestMachine m("x<Esc>");
    EXPECT_EQ(exitStatusOf([] { runProgram({}); }), 0);
  }
  ScratchDir dir;
  TestMachine m("x<F2><Esc><F5><Esc>");
  EXPECT_EQ(exitStatusOf([] { runProgram({}); }), 3);  // waits in the main menu
  EXPECT_EQ(trimmed(text(3, 2, 77)), "M E N U   P R I N C I P A L");
}

// Verify the standard parallel interface: F5 goes straight into the manual
// initialisation, and no search ever starts.
TEST(InitialisationScreen, WithoutSensorsManualAtOnce) {
  ScratchDir dir;
  dir.write("PORT.INI", std::string{char(0x78), char(0x03)});
  TestMachine m("x<Esc><F5><Esc>");  // Esc leaves the manual initialisation, not the program
  EXPECT_EQ(exitStatusOf([] { runProgram({}); }), 3);
  EXPECT_FALSE(portConfig.sensorsEnabled);
  EXPECT_EQ(countLines(m.trace(), "out 0378 b9"), 0);
  EXPECT_EQ(trimmed(text(3, 2, 77)), "M E N U   P R I N C I P A L");
}

}  // namespace
