// ROVAN: teaching and playback of a six-axis educational arm.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/exit.h"
#include "platform/machine.h"
#include "startup/startup.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  int status = 0;
  std::string report;
  try {
    startMachine(machineOptionsFromEnvironment());
    status = runProgram(arguments);
  } catch (const ProgramExit& e) {
    status = e.code;
    report = e.report;
  }
  // Reached after a normal return and after ProgramExit alike, so either way the machine is
  // stopped before the report goes to standard output.
  stopMachine();
  if (!report.empty()) std::printf("%s\n", report.c_str());
  return status;
}
