// Start-up, PORT.INI, the title screen, the main menu and the end.
#include <gtest/gtest.h>

#include <string>

#include "platform/bios.h"
#include "platform/screen.h"
#include "screen/keys.h"
#include "screen/layout.h"
#include "startup/interface_choice.h"
#include "startup/program_state.h"
#include "startup/startup.h"
#include "startup/timing.h"
#include "support/scratch_dir.h"
#include "support/test_machine.h"
#include "trajectory/store.h"

namespace {

std::string portFile(uint16_t port) { return std::string{char(port & 0xFF), char(port >> 8)}; }

// Verify the calibration counts one second of nominal clock readings.
TEST(Timing, CalibrationAndStepDelays) {
  TestMachine m;
  calibrateTiming();
  EXPECT_EQ(program.calibrationCount, 20000);
  EXPECT_EQ(program.stepDelayCount, 670);
  struct Case {
    int16_t calibration, speed;
    uint16_t delay;
  } cases[] = {
      {20000, 1, 67}, {20000, 99, 6633}, {450, 10, 20},  // 1.5 rounds to 2
      {149, 99, 0},   {150, 10, 10},     {32767, 99, 10791},
      {20000, 978, 65526}, {20000, 979, 65535}, {20000, 5000, 65535},  // held, never wrapped
  };
  for (const Case& c : cases) {
    program.calibrationCount = c.calibration;
    EXPECT_EQ(stepDelayFor(c.speed), c.delay) << c.calibration << " " << c.speed;
  }
}

// Verify PORT.INI is created with $280 on the first start, and the title lines.
TEST(InterfaceChoice, FirstStartCreatesPortIni) {
  ScratchDir dir;
  TestMachine m("x");
  loadInterfaceChoice();
  EXPECT_EQ(dir.read("PORT.INI"), portFile(0x280));
  EXPECT_NE(interfaceLine.find("* Sortie sur interface Bravelmontaxis ($280) *"), std::string::npos);
  showTitleScreen();
  EXPECT_EQ(text(1, 21, 71), interfaceLine);
  EXPECT_EQ(text(1, 22, 71), sensorsLine);
  EXPECT_EQ(screenCell(30, 21).attr, 0x14);  // red on blue
  chooseInterface();
  EXPECT_EQ(portConfig.interfacePort, 0x280);
  EXPECT_TRUE(portConfig.sensorsEnabled);
}

// Verify the keys of the title screen and what PORT.INI holds afterwards.
TEST(InterfaceChoice, KeysChangeTheInterface) {
  struct Case {
    const char* keys;
    uint16_t before, bios, after;
  } cases[] = {
      {"T", 0x280, 0x378, 0x378},      {"U", 0x378, 0x378, 0x280},
      {"t", 0x280, 0x378, 0x280},      {"u", 0x378, 0x378, 0x378},
      {"<S-F1>", 0x280, 0x378, 0x378}, {"<S-F2>", 0x378, 0x378, 0x280},
      {"T", 0x280, 0, 0x280},          // no parallel port: refused
      {"<Enter>", 0x300, 0x378, 0x300},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.write("PORT.INI", portFile(c.before));
    TestMachine m(c.keys);
    biosWriteWord(biosParallelBase, c.bios);
    loadInterfaceChoice();
    chooseInterface();
    EXPECT_EQ(portConfig.interfacePort, c.after) << c.keys;
    EXPECT_EQ(portConfig.sensorsEnabled, c.after == 0x280) << c.keys;
    EXPECT_EQ(dir.read("PORT.INI"), portFile(c.after)) << c.keys;
  }
}

// Verify the parallel port's title lines.
TEST(InterfaceChoice, ParallelPortTitleLines) {
  ScratchDir dir;
  dir.write("PORT.INI", portFile(0x378) + "extra bytes are ignored");
  TestMachine m;
  loadInterfaceChoice();
  EXPECT_EQ(portConfig.interfacePort, 0x378);
  EXPECT_EQ(interfaceLine, "              ║       * Sortie sur interface parallèle standard *     ║");
  EXPECT_EQ(sensorsLine, "              ║" + std::string(55, ' ') + "║");
}

// Verify a PORT.INI of one byte is a fatal read error.
TEST(InterfaceChoice, ShortPortIniIsFatal) {
  ScratchDir dir;
  dir.write("PORT.INI", "x");
  TestMachine m;
  try {
    loadInterfaceChoice();
    FAIL();
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 100);
    EXPECT_EQ(e.report, "Runtime error 100");
  }
}

// Verify the start-up writes: outputs off, inputs read, cursor hidden, start pulse.
TEST(StartUp, SequenceOfPortWrites) {
  ScratchDir dir;
  TestMachine m("x<Esc>O");
  EXPECT_EQ(exitStatusOf([] { runProgram({}); }), 0);
  std::string trace = m.trace();
  auto at = [&](const std::string& line) { return trace.find(line + "\n"); };
  EXPECT_EQ(trace.rfind("out 0300 00\nin 0300 ff\n", 0), 0u);
  EXPECT_LT(at("out 0300 00"), at("out 03b4 0a"));
  EXPECT_NE(trace.find("out 03b4 0a\nout 03b5 1f\nout 03b4 0b\nout 03b5 00\n"), std::string::npos);
  EXPECT_NE(trace.find("out 0280 47\nout 0280 00\n"), std::string::npos);
  EXPECT_EQ(program.inputState, 0xFF00);
  EXPECT_EQ(program.calibrationCount, 20000);
  // The end: normal cursor and both locks off.
  EXPECT_NE(trace.find("out 03b4 0a\nout 03b5 0b\nout 03b4 0b\nout 03b5 0c\n"), std::string::npos);
  EXPECT_EQ(biosReadByte(biosKeyboardStatus), 0);
}

// Verify the main menu: only extended keys act, refusals, the exit question.
TEST(MainMenu, KeysAndExit) {
  ScratchDir dir;
  // Title key, automatic initialisation, then at the menu: letters, digits and Enter do nothing; F2,
  // F3, F6 are refused without a trajectory; Esc then N returns; Esc O ends.
  TestMachine m("x<F1>" "a1<Enter>" "<F2>" "<F3>" "<F6>" "<Esc>N" "<Esc>O");
  EXPECT_EQ(exitStatusOf([] { runProgram({}); }), 0);
  EXPECT_EQ(trajectory.pointCount, 0);
}

// Verify the main menu's screen.
TEST(MainMenu, Screen) {
  ScratchDir dir;
  TestMachine m("x<F1>");  // the script ends at the menu's key wait
  EXPECT_EQ(exitStatusOf([] { runProgram({}); }), 3);
  EXPECT_NE(row(2).find("M E N U   P R I N C I P A L"), std::string::npos);
  EXPECT_EQ(textAs(4, 20, " F1 │ Apprentissage   "), " F1 │ Apprentissage   ");
  EXPECT_EQ(textAs(1, 1, "╔"), "╔");
}

// Verify F2 without a trajectory shows alert 0 and stays in the menu.
TEST(MainMenu, RefusesModesWithoutTrajectory) {
  ScratchDir dir;
  TestMachine m("x<F1><F2>");
  EXPECT_EQ(exitStatusOf([] { runProgram({}); }), 3);  // the alert waits for a key
  EXPECT_NE(row(21).find("Il n'ya pas de trajectoire en cours. !!!"), std::string::npos);
}

// Verify the exit confirmation's question.
TEST(MainMenu, ExitQuestion) {
  ScratchDir dir;
  TestMachine m("x<F1><Esc>");
  EXPECT_EQ(exitStatusOf([] { runProgram({}); }), 3);
  EXPECT_NE(row(2).find("F I N   D U   P R O G R A M M E"), std::string::npos);
  EXPECT_NE(row(21).find("Attention! Sortie du programme. Veuillez confirmer (O/N) :"), std::string::npos);
}

// Verify the inputs/outputs choice before a mode.
TEST(MainMenu, InputsOutputsChoice) {
  struct Case {
    const char* keys;
    bool before, after;
  } cases[] = {
      {"<F1>", false, true}, {"<F2>", true, false}, {"<F5>", true, true},
      {"<F5>", false, false}, {"<Esc>", true, true},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    // The script ends in the mode (or back at the menu): the choice is made by then.
    TestMachine m(std::string("<F3>") + c.keys);
    trajectory.pointCount = 1;
    program.withInputsOutputs = c.before;
    EXPECT_EQ(exitStatusOf([] { mainMenu(); }), 3);
    EXPECT_EQ(program.withInputsOutputs, c.after) << c.keys;
  }
}

// Verify F1 with a trajectory and the answer N changes nothing.
TEST(MainMenu, NewTrajectoryNeedsConfirmation) {
  ScratchDir dir;
  TestMachine m("<F1>N<Esc>");
  trajectory.pointCount = 3;
  trajectory.loopPoint = 2;
  program.speedFactor = 30;
  program.stepDelayCount = 1234;
  mainMenu();
  EXPECT_EQ(trajectory.pointCount, 3);
  EXPECT_EQ(trajectory.loopPoint, 2);
  EXPECT_EQ(program.speedFactor, 30);
  EXPECT_EQ(program.stepDelayCount, 1234);
}

// Verify the title screen: its two boxes, the blinking logo and the colours.
TEST(TitleScreen, BoxesLogoAndColours) {
  ScratchDir dir;
  TestMachine m;
  loadInterfaceChoice();
  showTitleScreen();
  auto line = [](int blanks, const char* left, const char* fill, int n, const char* right) {
    std::string s(blanks, ' ');
    s += left;
    for (int i = 0; i < n; ++i) s += fill;
    return s + right;
  };
  EXPECT_EQ(text(1, 1, 65), line(20, "╔", "═", 43, "╗"));
  EXPECT_EQ(text(1, 2, 65), "                    ║    C O M M A N D E    D U    R O B O T    ║");
  EXPECT_EQ(text(1, 3, 65), "                    ║          P E D A G O G I Q U E            ║");
  EXPECT_EQ(text(1, 4, 65), line(20, "╚", "═", 43, "╝"));
  for (int r : {5, 8, 14, 19}) EXPECT_EQ(row(r), std::string(80, ' ')) << r;
  int logoCells = 0;
  for (int r = 9; r <= 13; ++r)
    for (int c = 1; c <= 80; ++c)
      if (screenCell(c, r).ch == U'▄') {
        ++logoCells;
        EXPECT_EQ(screenCell(c, r).attr, 0x9C) << c << "," << r;  // light red blinking on blue
      }
  EXPECT_GT(logoCells, 0);
  EXPECT_EQ(text(1, 20, 71), line(14, "╔", "═", 55, "╗"));
  EXPECT_EQ(text(15, 23, 1), "║");
  EXPECT_EQ(text(71, 23, 1), "║");
  EXPECT_EQ(text(1, 24, 71), line(14, "╚", "═", 55, "╝"));
  for (int r : {1, 21, 24}) EXPECT_EQ(screenCell(2, r).attr, 0x14) << r;  // red on blue
}

// Verify the choice between jogging and Cartesian entry, and when it is asked.
TEST(MainMenu, EntryModeChoice) {
  struct Case {
    bool sensors, positionFile;
    const char* keys;
    bool cartesian;
  } cases[] = {
      {true, true, "<Esc>a<F3><F2>", true},  // Esc, letters and other keys wait on
      {true, true, "<F1>", false},
      {true, false, "", false},              // not asked: no key is read
      {false, true, "", false},
  };
  for (const Case& c : cases) {
    TestMachine m(c.keys);
    portConfig.sensorsEnabled = c.sensors;
    program.positionFilePresent = c.positionFile;
    program.cartesianTeaching = !c.cartesian;
    drawScreenFrame();
    chooseEntryMode();
    EXPECT_EQ(program.cartesianTeaching, c.cartesian) << c.keys;
    EXPECT_EQ(lastKey.code, 0) << c.keys;
    bool asked = c.sensors && c.positionFile;
    EXPECT_EQ(textAs(10, 21, " F1 │ Mode pas à pas  ") == " F1 │ Mode pas à pas  ", asked) << c.keys;
    if (asked) {
      EXPECT_EQ(textAs(50, 21, " F2 │ Mode cartésien  "), " F2 │ Mode cartésien  ");
    }
  }
}

// Verify F1 over a trajectory, answered yes, starts again from the default speed.
TEST(MainMenu, ConfirmedNewTrajectoryResetsSpeedAndLoopPoint) {
  ScratchDir dir;
  TestMachine m("<F1>O");  // the script ends in teaching
  calibrateTiming();
  trajectory.pointCount = 3;
  trajectory.loopPoint = 2;
  program.speedFactor = 30;
  program.stepDelayCount = 1234;
  EXPECT_EQ(exitStatusOf([] { mainMenu(); }), 3);
  EXPECT_EQ(trajectory.loopPoint, 0);
  EXPECT_EQ(program.speedFactor, 10);
  EXPECT_EQ(program.stepDelayCount, stepDelayFor(10));
  EXPECT_NE(row(2).find("A P P R E N T I S S A G E"), std::string::npos);
}

// Verify the input/output menu: its screen, its keys and the way back to the main menu.
TEST(MainMenu, InputOutputMenu) {
  ScratchDir dir;
  // F3 and letters only redraw; F1 and F2 say they are not available; Esc goes back.
  TestMachine m("<F6>" "<F3>a" "<F1>z" "<F2>z" "<Esc>");
  trajectory.pointCount = 2;
  program.directivesLoaded = true;
  EXPECT_EQ(exitStatusOf([] { mainMenu(); }), 3);  // the script ends at the main menu
  EXPECT_TRUE(program.directivesLoaded);
  EXPECT_NE(row(2).find("M E N U   P R I N C I P A L"), std::string::npos);
  EXPECT_EQ(textAs(4, 20, " F1 │ Apprentissage   "), " F1 │ Apprentissage   ");
}

// Verify the input/output menu's own screen: frame, title and key bar 17.
TEST(MainMenu, InputOutputMenuScreen) {
  ScratchDir dir;
  TestMachine m("<F6>");
  trajectory.pointCount = 2;
  EXPECT_EQ(exitStatusOf([] { mainMenu(); }), 3);
  EXPECT_EQ(text(3, 2, 77), std::string(24, ' ') + "E N T R E E   /   S O R T I E" + std::string(24, ' '));
  EXPECT_EQ(textAs(3, 22, " F1 │ Editer un texte  "), " F1 │ Editer un texte  ");
  EXPECT_EQ(textAs(29, 22, " F2 │ Compiler un texte"), " F2 │ Compiler un texte");
  EXPECT_EQ(textAs(55, 22, " Esc │ Fin             "), " Esc │ Fin             ");
  EXPECT_EQ(screenCell(3, 22).attr, 0x70);
  EXPECT_EQ(textAs(1, 19, "╠"), "╠");
}

// Verify Esc at the initialisation ends the program only at start-up.
TEST(StartUp, EscAtInitialisation) {
  struct Case {
    const char* keys;
    int status;
    const char* lastTitle;
  } cases[] = {
      {"x<Esc>", 0, nullptr},                                // no exit question
      {"x<F1><F5><Esc>", 3, "M E N U   P R I N C I P A L"},  // after F5: back to the menu
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    TestMachine m(c.keys);
    EXPECT_EQ(exitStatusOf([] { runProgram({}); }), c.status) << c.keys;
    if (c.lastTitle) {
      EXPECT_NE(row(2).find(c.lastTitle), std::string::npos) << c.keys;
    } else {
      EXPECT_EQ(row(2), std::string(80, ' ')) << c.keys;
    }
  }
}

// Verify fileExists cuts names to 12 characters and never fails loudly.
TEST(Helpers, FileExists) {
  ScratchDir dir;
  TestMachine m;
  dir.write("ABCDEFGH.TRA", "");
  EXPECT_TRUE(fileExists("ABCDEFGH.TRA"));
  EXPECT_TRUE(fileExists("ABCDEFGH.TRAXYZ"));
  EXPECT_FALSE(fileExists("MISSING.TRA"));
  EXPECT_FALSE(fileExists(""));
}

}  // namespace
