// Keystrokes as the modes see them.
#pragma once
#include <cstdint>

// One keystroke. `code` is the character, or the scan code of a key that
// arrives as 0 + scan code; `extended` is set for those and for Esc.
struct KeyCode {
  uint8_t code = 0;  // 0: no key
  bool extended = false;
};

// The key most recently read; modes steer each other's loops through it.
extern KeyCode lastKey;

constexpr uint8_t keyEsc = 27, keyEnter = 13, keyBackspace = 8;
constexpr uint8_t keyF1 = 59, keyF2 = 60, keyF3 = 61, keyF4 = 62, keyF5 = 63,
                  keyF6 = 64, keyF7 = 65;

// Waits for one key and stores it in lastKey.
void readKeyCode();
// readKeyCode until the key is extended (a function or cursor key, or Esc).
void readExtendedKey();

// True when lastKey is the function key with this scan code.
inline bool lastKeyIs(uint8_t scanCode) { return lastKey.extended && lastKey.code == scanCode; }
inline bool lastKeyIsEsc() { return lastKey.code == keyEsc; }
