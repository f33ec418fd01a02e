/*
 * Folds the zero-prefixed byte pairs of special keys into one keystroke in lastKey, and marks Esc
 * extended.
 */
#include "screen/keys.h"

#include "platform/keyboard.h"

KeyCode lastKey;

void readKeyCode() {
  lastKey.extended = false;
  uint8_t ch = readChar();
  if (ch == 0) {
    lastKey.extended = true;
    ch = readChar();
  }
  lastKey.code = ch;
  if (ch == keyEsc) lastKey.extended = true;
}

void readExtendedKey() {
  do readKeyCode();
  while (!lastKey.extended);
}
