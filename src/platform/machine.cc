// Starting and stopping the emulated PC and the services every key wait
// shares: showing the screen, the screen dumps and the trace file.
#include "platform/machine.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/keyboard.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "platform/trace.h"
#include "sim/arm.h"
#include "sim/sim_ports.h"

namespace {

// Given to resetBiosData when the simulator is behind the ports; with real ports hostParallelBase
// supplies the base instead, and that may be 0.
constexpr uint16_t simulatedParallelBase = 0x378;

// startMachine replaces this struct whole, so no flag or dump count survives from an earlier run.
// The options are kept because dumpScreen still needs screenFile after startup.
struct MachineState {
  MachineOptions options;
  bool running = false;
  bool headless = true;
  bool displayOpen = false;   // the first key wait or refresh has happened
  bool simulated = true;      // ROVAN_IO=sim: the simulator is behind the ports
  int dumps = 0;              // screens appended to ROVAN_SCREEN
  uint64_t dumpedVersion = 0; // screen version of the last dump
};
MachineState machine;

// An unset variable and an empty one give the same result, so callers only test for empty.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Opening with "w" and closing at once leaves an empty file for dumps to append to, and a path
// that cannot be written stops the start instead of surfacing at a later dump. An empty path means
// the output is not wanted.
void truncateFile(const std::string& path, const char* what) {
  if (path.empty()) return;
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) throw ProgramExit{1, std::string(what) + " : impossible d'écrire le fichier " + path};
  std::fclose(f);
}

// keyText wins over the keyScript file, and with neither the script is empty.
std::vector<KeyScriptItem> loadScript(const MachineOptions& options) {
  if (!options.keyText.empty()) return parseKeyScript(options.keyText);
  if (options.keyScript.empty()) return {};
  std::string text;
  FILE* f = std::fopen(options.keyScript.c_str(), "rb");
  if (!f) throw ProgramExit{1, "ROVAN_KEYS : impossible de lire le fichier " + options.keyScript};
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return parseKeyScript(text);
}

// ROVAN_IO: "sim" (the simulated arm and I/O card) or "devport" (real ports
// through /dev/port, as root).
PortBackend* selectPorts(const std::string& io) {
  if (io.empty() || io == "sim") return &simulatedPorts();
  if (io == "devport") return openDevicePorts();
  throw ProgramExit{1, "ROVAN_IO : valeur inconnue « " + io + " » (sim ou devport)"};
}

void appendHex(std::string& out, uint8_t byte) {
  static constexpr char digits[] = "0123456789abcdef";
  out += digits[byte >> 4];
  out += digits[byte & 0xF];
}

}  // namespace

MachineOptions machineOptionsFromEnvironment() {
  MachineOptions options;
  options.keyScript = environment("ROVAN_KEYS");
  // Set before the clock, whose default depends on it: a key script with no ROVAN_CLOCK gives the
  // virtual clock, while "real" keeps the real one.
  options.headless = !options.keyScript.empty();
  const std::string clock = environment("ROVAN_CLOCK");
  // Anything but the two names keeps the default: virtual when headless.
  options.virtualClock = clock == "virtual" || (clock != "real" && options.headless);
  options.screenFile = environment("ROVAN_SCREEN");
  options.traceFile = environment("ROVAN_TRACE");
  options.traceTime = environment("ROVAN_TRACE_TIME") == "1";
  const std::string io = environment("ROVAN_IO");
  if (!io.empty()) options.io = io;
  return options;
}

void startMachine(const MachineOptions& options) {
  // Ends the earlier run first, so its last dump and trace are written before the state they
  // depend on is overwritten.
  if (machine.running) stopMachine();
  machine = MachineState{};
  machine.options = options;
  // Either source of keys forces headless, even when options.headless is false, so a scripted run
  // never opens the terminal.
  machine.headless = options.headless || !options.keyScript.empty() || !options.keyText.empty();

  resetTextScreen();
  resetSpeaker();
  setVirtualClock(options.virtualClock);
  resetClock();

  TraceState& trace = traceState();
  trace = TraceState{};
  trace.enabled = options.memoryTrace || !options.traceFile.empty();
  trace.withTime = options.traceTime;
  // A memory trace has no file, and the empty name makes truncateFile skip it.
  trace.file = options.memoryTrace ? "" : options.traceFile;
  truncateFile(trace.file, "ROVAN_TRACE");
  truncateFile(options.screenFile, "ROVAN_SCREEN");

  resetSimArm();
  resetSimIoCard();
  PortBackend* ports = selectPorts(options.io);
  resetPorts(ports);
  machine.simulated = ports == &simulatedPorts();
  resetBiosData(ports == &simulatedPorts() ? simulatedParallelBase : hostParallelBase());
  resetKeyboard(machine.headless, loadScript(options));

  // In-process tests (memory trace) keep their output clean.
  setPlainEcho(!options.memoryTrace);
  // Set last: if a step above throws, stopMachine and openDisplay both find no running machine and
  // return at once.
  machine.running = true;
}

void stopMachine() {
  if (!machine.running) return;
  // Cleared before the work, so a second call does nothing.
  machine.running = false;
  terminalClose();
  finishPlainEcho();
  setPlainEcho(false);
  // Skipped when the last dump already shows this screen: with a dump at version 40 and a stop at
  // version 40, nothing is appended.
  if (machine.dumps == 0 || machine.dumpedVersion != textScreen().version) dumpScreen();
  flushTrace();
  closeDevicePorts();
}

// Does its work once per run. Echo is turned off before the terminal opens, so a half-printed line
// is ended on the ordinary screen. Headless runs set displayOpen too, so echo stops at the same
// point in both modes.
void openDisplay() {
  if (machine.displayOpen || !machine.running) return;
  setPlainEcho(false);
  if (machineUsesTerminal()) terminalOpen();  // may refuse, leaving the terminal untouched
  machine.displayOpen = true;
}

bool machineHeadless() { return machine.headless; }
bool machineUsesTerminal() { return !machine.headless; }
bool machineSimulatesArm() { return machine.simulated; }

void refreshDisplay() {
  openDisplay();
  if (terminalIsOpen()) terminalShow();
}

bool displayOpened() { return machine.displayOpen; }

// The display, dump file and trace are brought up to date before the program blocks. Each call
// appends a dump, even when the screen has not changed.
void prepareKeyWait() {
  refreshDisplay();
  dumpScreen();
  flushTrace();
}

void dumpScreen() {
  if (machine.options.screenFile.empty()) return;
  // The counter is raised first, so dumps are numbered from 1. Each holds 25 text rows, then 25
  // rows of 160 hex digits, two per cell.
  std::string out = "#screen " + std::to_string(++machine.dumps) + "\n";
  for (int r = 1; r <= screenRows; ++r) out += screenRowText(r) + "\n";
  out += "#attributes\n";
  for (int r = 1; r <= screenRows; ++r) {
    for (int c = 1; c <= screenColumns; ++c) appendHex(out, screenCell(c, r).attr);
    out += '\n';
  }
  machine.dumpedVersion = textScreen().version;
  if (FILE* f = std::fopen(machine.options.screenFile.c_str(), "a")) {
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
  }
}
