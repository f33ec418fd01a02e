// Ending the program: every way out unwinds to main with its exit status.
#pragma once
#include <string>

// Thrown to end the program; main restores the terminal, prints `report`
// (when not empty) on standard output and exits with `code`.
struct ProgramExit {
  int code;
  std::string report;
};

// Ends the program with the given status and no report.
[[noreturn]] void exitProgram(int code);

// A fatal DOS input/output error: ends with "Runtime error N" and status N.
[[noreturn]] void runtimeError(int code);
