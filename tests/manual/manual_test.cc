// The jog loop: keys, step bytes and masks, the ramp on the wire, limits,
// the grip watch, the status fields and the jog screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "interface/robot_interface.h"
#include "manual/jog_fixture.h"
#include "platform/machine.h"
#include "platform/screen.h"
#include "screen/keys.h"
#include "sim/arm.h"
#include "startup/program_state.h"
#include "startup/startup.h"
#include "support/scratch_dir.h"
#include "support/test_machine.h"
#include "trajectory/manual.h"
#include "trajectory/store.h"

namespace {

AxisPositions& counts() { return trajectory.points[trajectory.currentPoint].position; }

std::string shownIncrement() { return text(48, 22, 4); }

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

// One screen of a ROVAN_SCREEN file: its 25 rows of text.
using ScreenRows = std::vector<std::string>;

std::vector<ScreenRows> readScreens(const std::string& path) {
  std::vector<ScreenRows> screens;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("#screen ", 0) != 0) continue;
    ScreenRows rows;
    for (int r = 0; r < 25 && std::getline(in, line); ++r) rows.push_back(line);
    screens.push_back(rows);
  }
  return screens;
}

// `length` characters of a dumped row from `column` (rows hold UTF-8).
std::string cells(const std::string& rowText, int column, int length) {
  std::u32string wide;
  for (size_t i = 0; i < rowText.size();) {
    unsigned char c = rowText[i++];
    char32_t cp = c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) cp &= 0x3Fu >> extra;
    for (; extra > 0 && i < rowText.size(); --extra) cp = (cp << 6) | (rowText[i++] & 0x3F);
    wide += cp;
  }
  std::string out;
  for (char32_t cp : wide.substr(column - 1, length)) out += cp < 0x80 ? char(cp) : '?';
  return out;
}

// Verify the headless run F5, F2 and the jog keys: every key moves the
// simulated arm by the step count shown, with exactly the bytes and waits of
// a single-axis move (step bytes, direction mask, ramp), and the screen's
// counts follow.
TEST(JogKeys, ManualInitialisationMovesTheSimulatedArm) {
  ScratchDir dir;
  MachineOptions options;
  options.headless = true;
  options.virtualClock = true;
  options.memoryTrace = true;
  options.screenFile = dir.file("screens.txt");
  // Title screen, manual initialisation left at once, then F5 F2 and the jogs.
  options.keyText = "x<F2><Esc><F5><F2>1+A4Y-R6<F2>";
  startMachine(options);
  EXPECT_EQ(exitStatusOf([] { runProgram({}); }), 3);  // script used up at the main menu
  const std::vector<std::string> pieces = traceByKey(takeTrace());
  const AxisPositions finalCounts = trajectory.points[0].position;
  const SimArm arm = simArm();
  stopMachine();

  const int d = 670;  // speed 10 after the one-second calibration
  struct Step {
    int key;              // index of the key in the script (1 = "x")
    int a, b, mask, steps;  // the move it makes; steps 0 = none
    const char* increment;  // shown after the key
    std::vector<std::string> axes;  // shown after the key
  } steps[] = {
      {6, 0x40, 0x00, 0x00, 100, " 100", {"   100 ", "     0 ", "     0 ", "     0 ", "     0 "}},
      {7, 0, 0, 0, 0, "1000", {"   100 ", "     0 ", "     0 ", "     0 ", "     0 "}},
      {8, 0x40, 0x00, 0x01, 1000, "1000", {"  -900 ", "     0 ", "     0 ", "     0 ", "     0 "}},
      {9, 0x43, 0x44, 0x08, 1000, "1000", {"  -900 ", "     0 ", "     0 ", " -1000 ", "     0 "}},
      {10, 0x45, 0x00, 0x00, 1000, "1000", {"  -900 ", "     0 ", "     0 ", " -1000 ", "  1000 "}},
      {11, 0, 0, 0, 0, " 100", {"  -900 ", "     0 ", "     0 ", " -1000 ", "  1000 "}},
      {12, 0x43, 0x44, 0x10, 100, " 100", {"  -900 ", "     0 ", "     0 ", "  -900 ", "  1000 "}},
      {13, 0x45, 0x00, 0x20, 100, " 100", {"  -900 ", "     0 ", "     0 ", "  -900 ", "   900 "}},
  };
  ASSERT_EQ(pieces.size(), 15u);
  for (const Step& s : steps) {
    const std::string expected = s.steps ? singleAxisTrace(s.a, s.b, s.mask, s.steps, d) : "";
    EXPECT_EQ(cardLines(pieces[s.key]), expected) << "key " << s.key;
  }

  // The screens shown while jogging, one per change.
  std::vector<std::pair<std::string, std::vector<std::string>>> shown;
  for (const ScreenRows& rows : readScreens(dir.file("screens.txt"))) {
    if (cells(rows[21], 37, 10) != "Nb de pas " || cells(rows[3], 2, 8) != "Point N?") continue;
    std::vector<std::string> axes;
    for (int r : {7, 9, 11, 13, 15}) axes.push_back(cells(rows[r - 1], 10, 7));
    std::pair<std::string, std::vector<std::string>> state{cells(rows[21], 48, 4), axes};
    if (shown.empty() || shown.back() != state) shown.push_back(state);
  }
  std::vector<std::pair<std::string, std::vector<std::string>>> expectedShown;
  expectedShown.push_back({" 100", {"     0 ", "     0 ", "     0 ", "     0 ", "     0 "}});
  for (const Step& s : steps) expectedShown.push_back({s.increment, s.axes});
  EXPECT_EQ(shown, expectedShown);

  // The store and the true arm moved alike.
  EXPECT_EQ(finalCounts, (AxisPositions{{-900, 0, 0, -900, 900, 900}}));
  for (int c = 0; c < 6; ++c) EXPECT_EQ(arm.position[c], simStartPose[c] + finalCounts[c]) << c;
  EXPECT_EQ(arm.stepsMade[0], 1100);
  EXPECT_EQ(arm.stepsMade[3], 1100);
  EXPECT_EQ(arm.stepsMade[4], 1100);
  EXPECT_EQ(arm.stepsMade[5], 1100);
}

// Verify every jog key's step bytes, mask and count change, and that the
// wrist pair returns to its counts with "4" then "R".
TEST(JogKeys, EveryKeyOfTheTable) {
  struct Case {
    char key;
    int a, b, mask;
    AxisPositions change;  // per 10 steps
  } cases[] = {
      {'1', 0x40, 0, 0x00, {{10, 0, 0, 0, 0, 0}}},  {'A', 0x40, 0, 0x01, {{-10, 0, 0, 0, 0, 0}}},
      {'2', 0x41, 0, 0x02, {{0, -10, 0, 0, 0, 0}}}, {'Z', 0x41, 0, 0x00, {{0, 10, 0, 0, 0, 0}}},
      {'3', 0x42, 0, 0x00, {{0, 0, 10, 0, 0, 0}}},  {'E', 0x42, 0, 0x04, {{0, 0, -10, 0, 0, 0}}},
      {'4', 0x43, 0x44, 0x08, {{0, 0, 0, -10, 10, 0}}},
      {'R', 0x43, 0x44, 0x10, {{0, 0, 0, 10, -10, 0}}},
      {'5', 0x44, 0, 0x00, {{0, 0, 0, 0, 10, 0}}},  {'T', 0x44, 0, 0x10, {{0, 0, 0, 0, -10, 0}}},
      {'6', 0x45, 0, 0x20, {{0, 0, 0, 0, 0, -10}}}, {'Y', 0x45, 0, 0x00, {{0, 0, 0, 0, 0, 10}}},
  };
  for (const Case& c : cases) {
    TestMachine m(std::string(1, c.key) + "<Esc>");
    useSensorCard();
    program.stepIncrement = 10;
    counts() = AxisPositions{{5, 6, 7, 8, 9, 11}};
    manualControl();
    for (int ch = 0; ch < 6; ++ch) {
      const AxisPositions before{{5, 6, 7, 8, 9, 11}};
      EXPECT_EQ(counts()[ch], before[ch] + c.change[ch]) << c.key << ch;
      EXPECT_EQ(simArm().position[ch], simStartPose[ch] + c.change[ch]) << c.key << ch;
    }
    EXPECT_EQ(cardLines(traceByKey(m.trace())[1]), singleAxisTrace(c.a, c.b, c.mask, 10, testStepDelay))
        << c.key;
  }

  TestMachine m("4R<Esc>");
  useSensorCard();
  counts() = AxisPositions{{0, 0, 0, 123, -45, 0}};
  manualControl();
  EXPECT_EQ(counts(), (AxisPositions{{0, 0, 0, 123, -45, 0}}));
}

// Verify keys that jog nothing: lower case letters, other characters and
// extended keys move nothing and change no count.
TEST(JogKeys, OtherKeysDoNothing) {
  TestMachine m("azer7x <Up><F5><F6><A-N><Esc>");
  useSensorCard();
  manualControl();
  EXPECT_EQ(cardLines(m.trace()), "");
  EXPECT_EQ(counts(), AxisPositions{});
  EXPECT_EQ(lastKey.code, keyEsc);
}

// Verify "+" and "-" step through 1, 10, 100 and 1000 and stop at both ends.
TEST(JogKeys, StepIncrementKeys) {
  struct Case {
    int16_t start;
    const char* keys;
    int16_t after;
    const char* shown;
  } cases[] = {
      {100, "+", 1000, "1000"}, {1000, "+", 1000, "1000"}, {1, "-", 1, "   1"},
      {10, "-", 1, "   1"},     {100, "--", 1, "   1"},    {1, "+++", 1000, "1000"},
  };
  for (const Case& c : cases) {
    TestMachine m(std::string(c.keys) + "<Esc>");
    useSensorCard();
    program.stepIncrement = c.start;
    manualControl();
    EXPECT_EQ(program.stepIncrement, c.after) << c.keys;
    EXPECT_EQ(shownIncrement(), c.shown) << c.keys;
  }
}

// Verify the limits: a refused jog shows its alert, moves nothing and keeps
// the count; the bound itself is still allowed.
TEST(JogLimits, RefusedAndAllowedAtTheBounds) {
  const int n = 100;
  const std::string rotation = "Vous avez atteint la limite de rotation de la pince. !!!";
  const std::string closing = "Vous avez atteint la limite de serrage de la pince. !!!";
  const std::string opening = "Vous avez atteint la limite d'ouverture de la pince. !!!";
  const std::string counting = "Vous avez atteint la limite de comptage de cet axe. !!!";
  struct Case {
    char key;
    int channel;
    int16_t count;
    bool autoReferenced;
    bool gripSensor;  // channel 5's sensor forced on
    std::string alert;  // empty: the jog is made
  } cases[] = {
      {'5', 4, int16_t(32767 - n + 1), false, false, rotation},
      {'5', 4, int16_t(32767 - n), false, false, ""},
      {'T', 4, int16_t(-32767 + n), false, false, ""},
      {'T', 4, int16_t(-32767 + n - 1), false, false, rotation},
      {'Y', 5, int16_t(5600 - n), true, false, ""},
      {'Y', 5, int16_t(5600 - n + 1), true, false, opening},
      {'Y', 5, int16_t(5600 - n + 1), false, false, ""},  // manual reference: no bound
      {'6', 5, int16_t(n - 300), true, true, ""},
      {'6', 5, int16_t(n - 301), true, true, closing},
      {'6', 5, int16_t(n - 301), false, true, ""},  // manual reference: no bound
      {'6', 5, int16_t(n - 301), true, false, ""},  // sensor off: the grip watch, no bound
      // Counts never wrap round their 16 bits.
      {'1', 0, int16_t(32767 - n + 1), false, false, counting},
      {'1', 0, int16_t(32767 - n), false, false, ""},
      {'A', 0, int16_t(-32767 + n - 1), false, false, counting},
      {'2', 1, int16_t(-32767 + n - 1), false, false, counting},
      {'3', 2, int16_t(32767 - n + 1), false, false, counting},
      {'R', 3, int16_t(32767 - n + 1), false, false, rotation},
      {'4', 4, int16_t(32767 - n + 1), false, false, rotation},
      {'Y', 5, int16_t(32767 - n + 1), false, false, opening},
      {'6', 5, int16_t(-32767 + n - 1), false, false, closing},
  };
  for (const Case& c : cases) {
    const std::string label = std::string(1, c.key) + " " + std::to_string(c.count);
    TestMachine m(std::string(1, c.key));
    useSensorCard();
    program.autoReferenced = c.autoReferenced;
    if (c.gripSensor) {
      simArm().forcedSensorsMask = 0x20;
      simArm().forcedSensors = 0x20;
    }
    counts()[c.channel] = c.count;
    // The jog is followed by no key: the loop ends when the script is used up.
    EXPECT_EQ(exitStatusOf([] { manualControl(); }), 3) << label;
    const std::string trace = cardLines(m.trace());
    if (c.alert.empty()) {
      EXPECT_NE(trace.find("out 0280 4"), std::string::npos) << label;
      EXPECT_NE(counts()[c.channel], c.count) << label;
      EXPECT_EQ(trimmed(text(2, 21, 78)), "") << label;
    } else {
      EXPECT_EQ(trace.find("out 0280 4"), std::string::npos) << label;
      EXPECT_EQ(counts()[c.channel], c.count) << label;
      EXPECT_EQ(trimmed(text(2, 21, 78)), c.alert) << label;
      EXPECT_EQ(screenCell(40, 21).attr, 0x0F) << label;
    }
    for (int ch = 0; ch < 6 && !c.alert.empty(); ++ch)
      EXPECT_EQ(simArm().position[ch], simStartPose[ch]) << label;
  }
}

// Verify that after a refusal the key that dismissed the alert is the next
// command, and that the caller's key bar and status fields come back.
TEST(JogLimits, AlertKeyIsTheNextCommandAndTheBarComesBack) {
  struct Case {
    bool teaching, referencing;
    const char* barText;  // 18 characters at (column, row)
    int column, row;
    bool speedShown;
  } cases[] = {
      {true, false, " F1 │ Pause :     ", 5, 20, true},
      {false, false, " F3 │ Mémorisation", 5, 22, true},
      {false, true, " F2 │ Mémorisation", 5, 22, false},
  };
  for (const Case& c : cases) {
    TestMachine m("51<Esc>");
    useSensorCard();
    teachingByJogging = c.teaching;
    program.manualReferencing = c.referencing;
    counts()[4] = 32767;
    currentPointRecord().pause = 12;
    currentPointRecord().speed = 34;
    manualControl();
    teachingByJogging = false;
    EXPECT_EQ(counts()[4], 32767);
    EXPECT_EQ(counts()[0], 100);  // "1" dismissed the alert, then moved the base
    EXPECT_EQ(text(c.column, c.row, 18), c.barText);
    EXPECT_EQ(text(24, 20, 3), " 12");
    EXPECT_EQ(text(49, 20, 3), c.speedShown ? " 34" : "   ");
    EXPECT_EQ(text(48, 22, 4), " 100");
  }
}

// Verify the grip watch: a close started with the sensor off stops 300 steps
// after the sensor comes on (after 40 of 1000 steps: 340 steps in all), and
// channel 5 drops by the steps made.
TEST(GripWatch, CloseOnTheObjectStops300StepsLater) {
  TestMachine m("6<Esc>");
  useSensorCard();
  program.autoReferenced = true;
  program.stepIncrement = 1000;
  // The object is between the fingers; they stand 40 steps wider than it.
  simArm().objectPlaced = true;
  simArm().position[5] = simReferenceEdge[5] + simObjectWidth + 40;
  counts()[5] = 1540;
  manualControl();
  EXPECT_EQ(counts()[5], 1540 - 340);
  EXPECT_EQ(simArm().stepsMade[5], 340);
  EXPECT_EQ(simArm().position[5], simReferenceEdge[5] + simObjectWidth - 300);
  EXPECT_TRUE(simObjectHeld(simArm()));
  EXPECT_EQ(program.stepsDone, 340);
  EXPECT_EQ(program.gripWatch, 0);
  const std::string trace = cardLines(traceByKey(m.trace())[1]);
  EXPECT_EQ(trace.rfind("in 0280 00\nspin 5\nout 0280 a0\n", 0), 0u);  // sensor read, then the latch
  EXPECT_EQ(countLines(trace, "out 0280 45"), 340);
}

// Verify the grip watch only ever acts on the close it was armed for: a close
// too short to test the sensor leaves nothing armed for a later opening.
TEST(GripWatch, NotLeftArmedForALaterMove) {
  TestMachine m("6<Esc>+++Y<Esc>");
  useSensorCard();
  program.autoReferenced = true;
  program.stepIncrement = 1;
  simArm().forcedSensorsMask = 0x20;  // the sensor off: the close arms the watch
  simArm().forcedSensors = 0;
  counts()[5] = 2000;
  manualControl();  // one step: the move ends before any test of the sensor
  EXPECT_EQ(program.gripWatch, 0);
  simArm().forcedSensors = 0x20;  // the sensor on while opening
  manualControl();
  EXPECT_EQ(counts()[5], 2000 - 1 + 1000);
  EXPECT_EQ(simArm().stepsMade[5], 1001);
  EXPECT_EQ(program.stepsDone, 1000);
}

// Verify F1 and F2 edit the current point's pause and speed in their fields,
// and that Esc in a field abandons only the entry.
TEST(StatusFields, PauseAndSpeed) {
  TestMachine m("<F1>25<Enter><F2>7<Enter><F2>5<Esc><F1><Esc><F3>");
  useSensorCard();
  teachingByJogging = true;
  currentPointRecord().speed = 10;
  manualControl();
  teachingByJogging = false;
  EXPECT_EQ(currentPointRecord().pause, 25);
  EXPECT_EQ(currentPointRecord().speed, 7);
  EXPECT_TRUE(lastKeyIs(keyF3));
}

// Verify F2 ends the loop as "Mémorisation" during the manual initialisation,
// and how the loop ends: F3 or Esc, with x, y and z unknown.
TEST(LoopEnd, KeysThatEndTheLoop) {
  struct Case {
    const char* keys;
    bool referencing;
    uint8_t code;
  } cases[] = {
      {"<F3>", false, keyF3}, {"<Esc>", false, keyEsc}, {"<F2>", true, keyF3},
      {"=<Esc>", false, keyEsc},  // "=" has the code of F3 but is not extended
  };
  for (const Case& c : cases) {
    TestMachine m(c.keys);
    useSensorCard();
    program.manualReferencing = c.referencing;
    currentPointRecord().x = 1;
    currentPointRecord().y = 2;
    currentPointRecord().z = 3;
    manualControl();
    EXPECT_EQ(lastKey.code, c.code) << c.keys;
    EXPECT_TRUE(lastKey.extended) << c.keys;
    EXPECT_EQ(currentPointRecord().x, unknownCoordinate) << c.keys;
    EXPECT_EQ(currentPointRecord().y, unknownCoordinate) << c.keys;
    EXPECT_EQ(currentPointRecord().z, unknownCoordinate) << c.keys;
  }
}

// Verify F4 starts Cartesian teaching only while teaching by jogging, with
// sensors, POSITION.INI and not while a point is being modified.
TEST(CartesianSwitch, OnlyWhileTeachingByJogging) {
  struct Case {
    bool teaching, sensors, positionFile, modify;
    bool starts;
  } cases[] = {
      {true, true, true, false, true},   {false, true, true, false, false},
      {true, false, true, false, false}, {true, true, false, false, false},
      {true, true, true, true, false},
  };
  for (const Case& c : cases) {
    TestMachine m("<F4>1<Esc>");
    useSensorCard();
    portConfig.sensorsEnabled = c.sensors;
    program.positionFilePresent = c.positionFile;
    trajectory.modifyCurrentPoint = c.modify;
    teachingByJogging = c.teaching;
    exitStatusOf([] { manualControl(); });  // Cartesian teaching may read the rest
    teachingByJogging = false;
    EXPECT_EQ(program.cartesianTeaching, c.starts) << c.teaching << c.sensors << c.positionFile << c.modify;
    if (!c.starts) {
      EXPECT_EQ(trajectory.points[0].position[0], 100);
    }
  }
}

// Verify a key typed during a long jog is read once the jog has ended, and
// none is lost: each key of a quick burst makes its whole move.
TEST(Responsiveness, KeysTypedDuringAJogWaitForIt) {
  TestMachine m("11AY<Esc>");
  useSensorCard();
  program.stepIncrement = 1000;
  manualControl();
  const std::vector<std::string> pieces = traceByKey(m.trace());
  ASSERT_EQ(pieces.size(), 6u);
  for (int i = 1; i <= 4; ++i) {
    const std::string card = cardLines(pieces[i]);
    EXPECT_EQ(card.substr(card.size() - 12), "out 0280 00\n") << i;  // the move ended before the next key
    EXPECT_EQ(countLines(card, i == 4 ? "out 0280 45" : "out 0280 40"), 1000) << i;
  }
  EXPECT_EQ(counts()[0], 1000);
  EXPECT_EQ(counts()[5], 1000);
}

// Verify the jog screen: panel, legend with its brighter keys, values in
// reverse video, and that channel 4 is not shown.
TEST(JogScreen, PanelLegendAndValues) {
  TestMachine m;
  trajectory.currentPoint = 7;
  counts() = AxisPositions{{-32767, 2, 3, 4, 5, 6}};
  drawJogScreen();
  showJogAxes();
  EXPECT_EQ(text(2, 4, 17), "Point N°     7  │");
  for (int r = 4; r <= 18; ++r) EXPECT_EQ(text(18, r, 1), "│") << r;
  const char* legend[] = {
      "Base..........   1 : Monte      A : Baisse", "Epaule........   2 : Droite     Z : Gauche",
      "Coude.........   3 : Droite     E : Gauche", "Poignet.......   4 : Devisse    R : Visse",
      "Doigt.........   5 : Ferme      T : Ouvre",
  };
  const char* values[] = {"-32767 ", "     2 ", "     3 ", "     4 ", "     6 "};
  for (int i = 0; i < 5; ++i) {
    const int r = 7 + 2 * i;
    EXPECT_EQ(text(3, r, 5), "Axe " + std::to_string(i + 1));
    EXPECT_EQ(text(29, r, int(std::string(legend[i]).size())), legend[i]);
    EXPECT_EQ(text(10, r, 7), values[i]);
    EXPECT_EQ(screenCell(10, r).attr, 0x70);
    EXPECT_EQ(screenCell(46, r).attr, 0x0F);
    EXPECT_EQ(screenCell(61, r).attr, 0x0F);
    EXPECT_EQ(screenCell(47, r).attr, 0x07);
    EXPECT_EQ(screenCell(29, r).attr, 0x07);
  }
  EXPECT_EQ(screenCell(10, 4).attr, 0x70);
  EXPECT_EQ(text(48, 22, 4), " 100");
}

}  // namespace
