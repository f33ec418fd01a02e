// Starting and stopping the emulated PC: terminal or headless, real or
// virtual clock, simulated or real ports, screen dumps and the trace.
#pragma once
#include <string>

struct MachineOptions {
  std::string keyScript;     // ROVAN_KEYS: non-empty = headless, keys from this file
  std::string keyText;       // tests: the script itself instead of a file
  bool headless = false;
  bool virtualClock = false; // ROVAN_CLOCK=virtual (default when headless)
  std::string screenFile;    // ROVAN_SCREEN
  std::string traceFile;     // ROVAN_TRACE
  bool memoryTrace = false;  // tests: trace kept in memory
  bool traceTime = false;    // ROVAN_TRACE_TIME=1
  std::string io = "sim";    // ROVAN_IO: "sim", or "devport" (real ports through /dev/port, as root)
};

MachineOptions machineOptionsFromEnvironment();

// Builds a fresh machine (screen, BIOS, clock, keyboard, ports, simulator).
// The terminal itself is opened lazily, at the first key wait or display.
void startMachine(const MachineOptions& options);

// Restores the terminal, writes the last screen dump and the trace.
void stopMachine();

bool machineHeadless();

// Shows the screen now (the terminal backend draws what changed).
void refreshDisplay();

// Until the display opens, text written to the screen is also printed on
// standard output as plain lines (the command line's messages). The display
// opens at the first key wait, refresh or gotoXY, headless too (without a
// terminal).
// With a memory trace (in-process tests) nothing is printed.
bool displayOpened();

// Appends the current screen to ROVAN_SCREEN (done at every key wait).
void dumpScreen();
