/*
 * Ties the machine's running time to one object's lifetime.
 */
#include "support/test_machine.h"

#include "platform/machine.h"
#include "startup/program_state.h"

TestMachine::TestMachine(const std::string& keys) {
  MachineOptions options;
  options.headless = true;
  options.keyText = keys;
  options.virtualClock = true;
  options.memoryTrace = true;
  startMachine(options);
  resetProgramState();
  // Discards start-up events, so the first trace() omits them.
  takeTrace();
}

TestMachine::~TestMachine() { stopMachine(); }
