// Tests of the machine's trace, screen dumps, clock and BIOS data.
#include <gtest/gtest.h>

#include <sys/time.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/exit.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "platform/speaker.h"
#include "platform/terminal.h"
#include "platform/trace.h"
#include "sim/arm.h"
#include "support/test_machine.h"

namespace {

std::string readWholeFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string tempPath(const char* name) { return testing::TempDir() + name; }

// Verify each event has its exact trace line, and unassigned ports read 0xFF.
TEST(Trace, LineFormats) {
  TestMachine m("<F3>");
  assignInterfacePort(0x280);
  portOut(0x280, 0x47);
  portOut(0x3B4, 10);
  const uint8_t unassigned = portIn(0x2F0);
  spin(670);
  delayMs(500);
  toneOn(600);
  toneOff();
  readTimeOfDay();  // the platform's own cost: not traced
  readChar();
  readChar();
  EXPECT_EQ(unassigned, 0xFF);
  EXPECT_EQ(m.trace(),
            "out 0280 47\nout 03b4 0a\nin 02f0 ff\nspin 670\ndelay 500\ntone 600\nsilence\n"
            "key 00\nkey 3d\n");
}

// Verify ROVAN_TRACE_TIME puts the emulated nanoseconds before each line.
TEST(Trace, TimePrefix) {
  MachineOptions options;
  options.headless = true;
  options.virtualClock = true;
  options.memoryTrace = true;
  options.traceTime = true;
  startMachine(options);
  spin(4);
  delayMs(1);
  portOut(0x378, 1);
  EXPECT_EQ(takeTrace(), "0 spin 4\n1000 delay 1\n1001000 out 0378 01\n");
  stopMachine();
}

// Verify the trace file holds the lines once the program waits for a key.
TEST(Trace, WrittenToItsFileAtKeyWaits) {
  const std::string path = tempPath("trace.txt");
  MachineOptions options;
  options.headless = true;
  options.virtualClock = true;
  options.keyText = "k";
  options.traceFile = path;
  startMachine(options);
  spin(1);
  readChar();
  EXPECT_EQ(readWholeFile(path), "spin 1\n");
  delayMs(2);
  EXPECT_EQ(exitStatusOf([] { readChar(); }), 3);
  stopMachine();
  EXPECT_EQ(readWholeFile(path), "spin 1\nkey 6b\ndelay 2\n");
  std::remove(path.c_str());
}

// Verify the screen dump: a numbered header, 25 rows of 80 characters, attributes in hex.
TEST(ScreenDump, FormatAndNumbering) {
  const std::string path = tempPath("screen.txt");
  MachineOptions options;
  options.headless = true;
  options.virtualClock = true;
  options.keyText = "a";
  options.screenFile = path;
  startMachine(options);
  setTextAttribute(0x1E);
  writeText("╔é");
  readChar();  // dump 1
  writeText("!");
  EXPECT_EQ(exitStatusOf([] { readChar(); }), 3);  // dump 2, then the end adds none
  stopMachine();

  std::string row1 = "╔é" + std::string(78, ' ');
  std::string blank(80, ' ');
  std::string attrs1 = "1e1e" + std::string(156, '0');
  for (size_t i = 4; i < attrs1.size(); i += 2) attrs1[i + 1] = '7';
  std::string plain;
  for (int i = 0; i < 80; ++i) plain += "07";
  std::string expected;
  for (int n = 1; n <= 2; ++n) {
    expected += "#screen " + std::to_string(n) + "\n";
    expected += (n == 1 ? row1 : "╔é!" + std::string(77, ' ')) + "\n";
    for (int r = 2; r <= 25; ++r) expected += blank + "\n";
    expected += "#attributes\n";
    std::string a = attrs1;
    if (n == 2) a.replace(4, 2, "1e");
    expected += a + "\n";
    for (int r = 2; r <= 25; ++r) expected += plain + "\n";
  }
  EXPECT_EQ(readWholeFile(path), expected);
  std::remove(path.c_str());
}

// Verify a calibration-like loop counts 20000 clock readings in one second, from 08:00:00.
TEST(Clock, VirtualReadingsPerSecond) {
  TestMachine m;
  const DosTime start = readTimeOfDay();
  EXPECT_EQ(start.hour, 8);
  EXPECT_EQ(start.minute, 0);
  EXPECT_EQ(start.second, 0);
  int previous = start.second, count = 0, seen;
  while ((seen = readTimeOfDay().second) == previous) {
  }
  previous = seen;
  do {
    ++count;
  } while (readTimeOfDay().second == previous);
  EXPECT_EQ(count, 20000);
  EXPECT_EQ(m.trace(), "");
}

// Verify spins and delays add their nominal durations to the emulated clock.
TEST(Clock, WaitArithmetic) {
  TestMachine m;
  spin(1000);
  delayMs(3);
  EXPECT_EQ(clockNanoseconds(), 1000 * turnNanoseconds + 3000000);
  EXPECT_TRUE(clockIsVirtual());
}

// Verify a signal that ends the program cuts a real-time wait short instead
// of leaving it to spin out the rest of the wait.
TEST(Clock, RealWaitEndsOnASignal) {
  TestMachine m;
  setVirtualClock(false);
  struct sigaction action {}, saved {};
  action.sa_handler = [](int) { terminalSignal = SIGTERM; };
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, &saved);
  itimerval soon{};
  soon.it_value.tv_usec = 30000;
  setitimer(ITIMER_REAL, &soon, nullptr);
  const int status = exitStatusOf([] { delayMs(3000); });
  sigaction(SIGALRM, &saved, nullptr);
  terminalSignal = 0;
  EXPECT_EQ(status, 128 + SIGTERM);
}

// Verify a fresh machine resets the screen, ports, BIOS and the simulated I/O card.
TEST(Machine, StartResetsEverything) {
  {
    TestMachine m;
    writeText("reste");
    assignInterfacePort(0x280);
    biosWriteByte(biosKeyboardStatus, 0x60);
    simIoCard().inputs = 0;
    spin(10);
  }
  TestMachine m;
  EXPECT_EQ(row(1), std::string(80, ' '));
  EXPECT_FALSE(portMap().interfaceAssigned);
  EXPECT_EQ(biosReadByte(biosKeyboardStatus), 0);
  EXPECT_EQ(biosReadWord(biosParallelBase), 0x378);
  EXPECT_EQ(simIoCard().inputs, 0xFF);
  EXPECT_EQ(clockNanoseconds(), 0);
}

// Verify the general-purpose ports reach the simulated I/O card.
TEST(Machine, GeneralPortsReachTheSimulatedCard) {
  TestMachine m("<inputs=a5>");
  assignGeneralPorts(0x300, 0x301);
  portOut(0x301, 0x3C);
  EXPECT_EQ(simIoCard().outputs, 0x3C);
  EXPECT_EQ(portIn(0x300), 0xA5);
  EXPECT_EQ(m.trace(), "out 0301 3c\nin 0300 a5\n");
}

// Verify the two ways out carry their status and report.
TEST(Machine, ExitsCarryStatusAndReport) {
  try {
    runtimeError(101);
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 101);
    EXPECT_EQ(e.report, "Runtime error 101");
  }
  try {
    exitProgram(0);
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.report, "");
  }
}

}  // namespace

namespace {

// Verify text written before the display opens is also printed as plain lines, and no more after.
TEST(Machine, MessagesBeforeTheDisplayGoToStandardOutput) {
  MachineOptions options;
  options.headless = true;
  options.virtualClock = true;
  testing::internal::CaptureStdout();
  startMachine(options);
  clearWindow();
  writeLine("ROVAN.EXE Erreur, paramètre incorrect");
  writeText("Chargement");
  EXPECT_FALSE(displayOpened());
  gotoXY(1, 10);  // the full-screen program begins
  writeLine("titre");
  stopMachine();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ROVAN.EXE Erreur, paramètre incorrect\nChargement\n");
  EXPECT_EQ(text(1, 10, 5), "titre");
}

}  // namespace
