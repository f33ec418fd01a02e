// The terminal backend (ncursesw): draws the emulated screen, reads the
// user's keys, and restores the terminal on every way out.
#pragma once
#include <csignal>
#include <cstdint>
#include <deque>

bool terminalIsOpen();

// Opens the terminal; throws ProgramExit (status 1, a French report) when
// the locale is not UTF-8 or there is no terminal.
void terminalOpen();
void terminalClose();  // endwin; safe to call when not open

// Draws the cells that changed since the last call (and the live view).
void terminalShow();

// Appends the characters typed (decoded to the DOS keyboard stream) to
// `keys`; with `block`, sleeps in the kernel until at least one arrives.
void terminalReadKeys(std::deque<uint8_t>& keys, bool block);

void terminalBeep();

// SIGINT, SIGTERM and SIGHUP only set this; the program ends at its next
// wait, through ProgramExit with status 128 + the signal's number.
extern volatile std::sig_atomic_t terminalSignal;
[[noreturn]] void exitOnSignal();
inline void checkTerminalSignals() {
  if (terminalSignal != 0) exitOnSignal();
}
