// The emulated keyboard: characters from a key script (headless) or from the
// terminal, handed to the program as the DOS keyboard stream.
#include "platform/keyboard.h"

#include <ctime>
#include <deque>

#include "platform/exit.h"
#include "platform/internal.h"
#include "platform/machine.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "platform/trace.h"
#include "sim/arm.h"

namespace {

constexpr int exitScriptUsedUp = 3;
constexpr int64_t pollRefreshNs = 40000000;  // keyPressed redraws at most every 40 ms

struct KeyboardState {
  bool fromScript = true;
  std::vector<KeyScriptItem> script;
  size_t next = 0;               // next script item
  std::deque<uint8_t> typed;     // characters typed on the terminal, not yet read
  bool scanCodeNext = false;     // the last character read was an extended key's 0
  int64_t lastPollRefresh = -pollRefreshNs;  // host ns of keyPressed's last redraw
};
KeyboardState keyboard;

int64_t hostNs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

bool characterWaiting() {
  return keyboard.fromScript ? keyboard.next < keyboard.script.size() : !keyboard.typed.empty();
}

// Blocks (in the kernel) until a character is there; a used-up script ends the run.
void waitUntilAvailable() {
  if (keyboard.fromScript) {
    if (!characterWaiting()) exitProgram(exitScriptUsedUp);
    return;
  }
  while (keyboard.typed.empty()) terminalReadKeys(keyboard.typed, true);
  clockCatchUp();
}

uint8_t takeCharacter() {
  if (keyboard.fromScript) {
    const uint8_t ch = keyboard.script[keyboard.next++].value;
    applyScriptInputs();
    return ch;
  }
  const uint8_t ch = keyboard.typed.front();
  keyboard.typed.pop_front();
  return ch;
}

}  // namespace

void resetKeyboard(bool fromScript, std::vector<KeyScriptItem> script) {
  keyboard = KeyboardState{};
  keyboard.fromScript = fromScript;
  keyboard.script = std::move(script);
  applyScriptInputs();
}

void applyScriptInputs() {
  while (keyboard.next < keyboard.script.size() && keyboard.script[keyboard.next].setsInputs)
    simIoCard().inputs = keyboard.script[keyboard.next++].value;
}

uint8_t readChar() {
  // An extended key's scan code follows its 0 at once: no second wait.
  if (!(keyboard.scanCodeNext && characterWaiting())) {
    prepareKeyWait();
    waitUntilAvailable();
  }
  const uint8_t ch = takeCharacter();
  keyboard.scanCodeNext = ch == 0 && !keyboard.scanCodeNext;
  traceKey(ch);
  return ch;
}

bool keyPressed() {
  if (keyboard.fromScript) return characterWaiting();
  if (keyboard.typed.empty()) {
    const int64_t now = hostNs();
    if (now - keyboard.lastPollRefresh >= pollRefreshNs) {
      keyboard.lastPollRefresh = now;
      refreshDisplay();
    }
    terminalReadKeys(keyboard.typed, false);
  }
  return !keyboard.typed.empty();
}

int peekChar() {
  if (!keyPressed()) return -1;
  return keyboard.fromScript ? keyboard.script[keyboard.next].value : keyboard.typed.front();
}

void waitForKey() {
  if (keyboard.scanCodeNext && characterWaiting()) return;
  prepareKeyWait();
  waitUntilAvailable();
}

std::string readLine(int maxLength) {
  std::string line;
  for (;;) {
    const uint8_t ch = readChar();
    if (ch == 0) {
      readChar();  // an extended key edits nothing here
    } else if (ch == '\r') {
      writeText("\r\n");
      return line;
    } else if (ch == '\b') {
      if (!line.empty()) {
        line.pop_back();
        writeText("\b \b");
      }
    } else if (ch >= 0x20 && static_cast<int>(line.size()) < maxLength) {
      line += static_cast<char>(ch);
      writeCodePoint(cp437ToUnicode(ch));
    }
  }
}
