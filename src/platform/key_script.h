// Key scripts (ROVAN_KEYS): the keystrokes of a headless run, written as
// UTF-8 text where a name in angle brackets is a special key.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One item of a script: a character the program reads, or a new value for
// the byte the simulated input port reads (<inputs=XX>).
struct KeyScriptItem {
  bool setsInputs = false;
  uint8_t value = 0;
  bool operator==(const KeyScriptItem&) const = default;
};

// Line breaks are ignored; every other character is one keystroke (non-ASCII
// characters as their code page 437 byte). Throws ProgramExit (status 2, a
// French report) for an unknown name or a character with no CP437 byte.
std::vector<KeyScriptItem> parseKeyScript(std::string_view text);

// The characters of a special key named without its brackets ("F1", "S-F1",
// "C-A", "A-N", "Up", "lt", ...; case does not matter); empty when unknown.
std::string specialKeyBytes(std::string_view name);

// BIOS scan code of the key bearing an ASCII letter or digit (Alt+letter and
// Alt+digit arrive as 0 and this code); 0 for other characters.
uint8_t altScanCode(char c);
