/*
 * Turns one key reported by ncurses into the bytes the program reads, or into an action for the
 * platform. Function keys go through a table that yields a 0 and a scan code, a plain control
 * character, or an action without bytes. Other keys become code page 437 bytes, with Alt and Caps
 * Lock applied on the way. A key without an equivalent gives no bytes and no action.
 */
#include "platform/key_decode.h"

#include <curses.h>

#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

// Built from a character list because a C string would end at the leading 0.
std::string extended(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

DecodedKey decodeFunctionKey(int key) {
  if (key >= KEY_F(1) && key <= KEY_F(10)) return {extended(scan::f1 + key - KEY_F(1))};
  // xterm-like terminals report Shift+F1..F10 as F13..F22.
  if (key >= KEY_F(13) && key <= KEY_F(22)) return {extended(scan::shiftF1 + key - KEY_F(13))};
  switch (key) {
    case KEY_F(11): return {"", KeyAction::nextInputLine};
    case KEY_F(12): return {"", KeyAction::toggleInputLine};
    case KEY_RESIZE: return {"", KeyAction::resize};
    case KEY_UP: return {extended(scan::up)};
    case KEY_DOWN: return {extended(scan::down)};
    case KEY_LEFT: return {extended(scan::left)};
    case KEY_RIGHT: return {extended(scan::right)};
    case KEY_HOME: case KEY_A1: case KEY_FIND: return {extended(scan::home)};
    case KEY_END: case KEY_C1: case KEY_SELECT: return {extended(scan::end)};
    case KEY_PPAGE: case KEY_A3: return {extended(scan::pageUp)};
    case KEY_NPAGE: case KEY_C3: return {extended(scan::pageDown)};
    case KEY_IC: return {extended(scan::insert)};
    case KEY_DC: return {extended(scan::del)};
    case KEY_B2: return {extended(76)};   // keypad 5
    case KEY_BTAB: return {extended(15)}; // Shift+Tab
    case KEY_BACKSPACE: return {"\b"};
    case KEY_ENTER: return {"\r"};
    default: return {};
  }
}

char invertedCase(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

}  // namespace

DecodedKey decodeCursesKey(int key, bool functionKey, bool alt, bool capsLock) {
  if (functionKey) return decodeFunctionKey(key);
  // Comes before the Caps Lock step, so Alt+n and Alt+N both give 0, 49. The range test keeps the
  // cast to char from turning another character into a letter.
  if (alt && key < 0x80 && altScanCode(static_cast<char>(key)) != 0)
    return {extended(altScanCode(static_cast<char>(key)))};
  std::string bytes = alt ? "\x1b" : "";  // Alt with another key: Esc, then the key
  if (key == 127) {
    bytes += '\b';
  } else if (key == 0) {
    bytes += extended(3);  // Ctrl+@ (Ctrl+Space) as the PC delivers it
  } else if (key < 0x80) {
    bytes += capsLock ? invertedCase(static_cast<char>(key)) : static_cast<char>(key);
  } else {
    const int byte = unicodeToCp437(static_cast<char32_t>(key));
    // Returns a fresh result, so an Esc already put in bytes for Alt is dropped as well.
    if (byte < 0) return {};  // no such key on the PC's keyboard
    bytes += static_cast<char>(byte);
  }
  return {bytes};
}
