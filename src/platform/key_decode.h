// Decoding of the terminal's keys (as ncursesw reports them) into the DOS
// keyboard stream; a pure function so it can be tested without a terminal.
#pragma once
#include <string>

// What the platform itself does with a key instead of giving it to the program.
enum class KeyAction {
  none,
  nextInputLine,    // F11: select the next simulated input line
  toggleInputLine,  // F12: switch the selected input line on or off
  resize,           // the terminal changed size
};

struct DecodedKey {
  std::string bytes;  // characters for the program (0 + scan code for an extended key)
  KeyAction action = KeyAction::none;
};

// `key` is a curses key code when `functionKey` (wget_wch returned
// KEY_CODE_YES), otherwise a Unicode character. `alt`: it came after an ESC
// prefix or with the meta bit. `capsLock`: the emulated Caps Lock is on, so
// a letter's case is inverted.
DecodedKey decodeCursesKey(int key, bool functionKey, bool alt = false, bool capsLock = false);
