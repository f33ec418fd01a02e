// A fresh emulated PC for one test: headless, virtual clock, trace in
// memory, simulated arm, program state as at start-up.
#pragma once
#include <string>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/trace.h"

struct TestMachine {
  // `keys` uses the key-script syntax: "<F1>12<Enter><Esc>", "<inputs=FE>".
  explicit TestMachine(const std::string& keys = "");
  ~TestMachine();
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  // Everything traced since the last call, one event a line.
  std::string trace() { return takeTrace(); }
};

// Row r (1-25) of the screen as UTF-8, 80 characters.
inline std::string row(int r) { return screenRowText(r); }
// `length` characters from (column, row).
inline std::string text(int column, int r, int length) { return screenText(column, r, length); }

// The screen's text at (column, row) over as many characters as `expected`
// has, to compare with it.
inline std::string textAs(int column, int r, const std::string& expected) {
  int length = 0;
  for (unsigned char c : expected) length += (c & 0xC0) != 0x80;
  return screenText(column, r, length);
}

// Runs `body`, which must end the program, and returns the exit status.
template <typename F>
int exitStatusOf(F body);

#include "platform/exit.h"
template <typename F>
int exitStatusOf(F body) {
  try {
    body();
  } catch (const ProgramExit& e) {
    return e.code;
  }
  return -1;
}
