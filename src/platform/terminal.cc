// The ncursesw terminal backend.
#include "platform/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/exit.h"
#include "platform/internal.h"
#include "platform/key_decode.h"
#include "platform/screen.h"
#include "sim/arm.h"
#include "sim/live_view.h"

volatile std::sig_atomic_t terminalSignal = 0;

namespace {

constexpr int minimumRows = 24;       // the program never writes on row 25
constexpr int liveViewColumn = screenColumns + 2;
constexpr int liveViewWidth = simLiveViewWidth;
constexpr int inputLines = 8;

// How colours reach the terminal.
enum class Palette { none, eight, sixteen };

struct TerminalState {
  bool open = false;
  SCREEN* screen = nullptr;
  Palette palette = Palette::none;
  bool pairZeroUsed = false;         // too few pairs: grey on black is pair 0
  ScreenCell drawn[screenRows][screenColumns];  // what the terminal shows
  bool drawnValid = false;           // `drawn` matches the terminal
  uint64_t drawnVersion = 0;         // screen version last drawn
  bool tooSmall = false;             // the size message is showing
  int cursorMode = -1;               // last curs_set value
  std::vector<std::string> liveDrawn;  // live view lines last drawn
  int selectedInput = 0;             // input line F12 switches
  int wakePipe[2] = {-1, -1};        // signal handlers wake the key wait
  termios savedTermios{};
  struct sigaction savedActions[3];
};
TerminalState term;

constexpr int handledSignals[3] = {SIGINT, SIGTERM, SIGHUP};

void onSignal(int sig) {
  if (terminalSignal != 0) {
    // A second signal while the first is being handled: restore and leave now.
    tcsetattr(STDIN_FILENO, TCSANOW, &term.savedTermios);
    static const char reset[] = "\033[?1049l\033[0m\033[?25h\r\n";
    if (write(STDOUT_FILENO, reset, sizeof reset - 1) < 0) {
    }
    _exit(128 + sig);
  }
  terminalSignal = sig;
  if (term.wakePipe[1] >= 0 && write(term.wakePipe[1], "s", 1) < 0) {
  }
}

// A crash (or an abort) must not leave the user's terminal raw: restore it,
// then let the signal do what it would have done.
constexpr int crashSignals[5] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void onCrash(int sig) {
  tcsetattr(STDIN_FILENO, TCSANOW, &term.savedTermios);
  static const char reset[] = "\033[?1049l\033[0m\033[?25h\r\n";
  if (write(STDOUT_FILENO, reset, sizeof reset - 1) < 0) {
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

void installSignals() {
  struct sigaction crash {};
  crash.sa_handler = onCrash;
  crash.sa_flags = SA_RESETHAND;
  sigemptyset(&crash.sa_mask);
  for (int sig : crashSignals) sigaction(sig, &crash, nullptr);
  if (pipe2(term.wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) term.wakePipe[0] = term.wakePipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) sigaction(handledSignals[i], &action, &term.savedActions[i]);
}

void removeSignals() {
  for (int sig : crashSignals) signal(sig, SIG_DFL);
  for (int i = 0; i < 3; ++i) sigaction(handledSignals[i], &term.savedActions[i], nullptr);
  for (int& fd : term.wakePipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

// DOS colour numbers (blue 1, red 4) to curses' ANSI order (red 1, blue 4).
short cursesColour(int dos) {
  static constexpr short ansi[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return static_cast<short>(ansi[dos & 7] + (dos & 8));
}

int foregrounds() { return term.palette == Palette::sixteen ? 16 : 8; }

short pairNumber(int foreground, int background) {
  const int index = background * foregrounds() + foreground;
  return static_cast<short>(term.pairZeroUsed ? index ^ 7 : index + 1);
}

void setUpColours() {
  if (!has_colors() || start_color() == ERR) return;
  // Sixteen colours need 128 pairs; with fewer, eight colours and bold.
  term.palette = COLORS >= 16 && COLOR_PAIRS >= 128 ? Palette::sixteen
                 : COLORS >= 8                      ? Palette::eight
                                                    : Palette::none;
  if (term.palette == Palette::none) return;
  const int pairs = 8 * foregrounds();
  if (COLOR_PAIRS <= pairs) term.pairZeroUsed = true;
  if (COLOR_PAIRS < pairs) {
    term.palette = Palette::none;
    return;
  }
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < foregrounds(); ++fg)
      if (short pair = pairNumber(fg, bg); pair != 0) init_pair(pair, cursesColour(fg), cursesColour(bg));
}

void cellLook(uint8_t attr, attr_t& look, short& pair) {
  const int fg = attr & 0x0F, bg = (attr >> 4) & 7;
  look = (attr & 0x80) ? A_BLINK : A_NORMAL;
  pair = 0;
  switch (term.palette) {
    case Palette::sixteen:
      pair = pairNumber(fg, bg);
      break;
    case Palette::eight:
      pair = pairNumber(fg & 7, bg);
      if (fg & 8) look |= A_BOLD;
      break;
    case Palette::none:
      if (bg != 0) look |= A_REVERSE;
      if (fg & 8) look |= A_BOLD;
      break;
  }
}

void drawCell(int row, int column, const ScreenCell& cell) {
  wchar_t text[2] = {static_cast<wchar_t>(cell.ch), 0};
  if (cell.ch < 0x20 || cell.ch == 0x7F) text[0] = static_cast<wchar_t>(cp437ToUnicode(static_cast<uint8_t>(cell.ch)));
  // One cell, one terminal column: a wide or combining character read from a
  // file would shift the rest of the row.
  if (wcwidth(text[0]) != 1) text[0] = L'\uFFFD';
  attr_t look;
  short pair;
  cellLook(cell.attr, look, pair);
  cchar_t c;
  setcchar(&c, text, look, pair, nullptr);
  mvadd_wch(row, column, &c);  // ERR at the bottom-right corner, drawn all the same
}

void showTooSmall() {
  if (!term.tooSmall) {
    attrset(A_NORMAL);
    erase();
    const std::string message = "Agrandissez le terminal à 80 × 24 au moins";
    const int width = 42;
    mvaddstr(LINES / 2, COLS > width ? (COLS - width) / 2 : 0, message.c_str());
    term.tooSmall = true;
  }
  curs_set(0);
  term.cursorMode = 0;
  term.drawnValid = false;
  refresh();
}

void drawScreenCells() {
  const TextScreen& s = textScreen();
  const int rows = LINES < screenRows ? LINES : screenRows;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < screenColumns; ++c)
      if (!term.drawnValid || !(s.cells[r][c] == term.drawn[r][c])) {
        drawCell(r, c, s.cells[r][c]);
        term.drawn[r][c] = s.cells[r][c];
      }
  term.drawnValid = true;
  term.drawnVersion = s.version;
}

// The simulator's description of the arm beside the screen, when it fits;
// on real hardware there is no simulated arm to show.
void drawLiveView() {
  if (COLS < liveViewColumn + liveViewWidth || !machineSimulatesArm()) return;
  std::vector<std::string> lines = simLiveView();
  lines.push_back("");
  lines.push_back("F11 entrée suivante : E" + std::to_string(term.selectedInput));
  lines.push_back("F12 bascule l'entrée choisie");
  if (lines == term.liveDrawn) return;
  attrset(A_NORMAL);
  for (int r = 0; r < LINES && r < screenRows; ++r) {
    move(r, liveViewColumn);
    clrtoeol();
    if (r < static_cast<int>(lines.size())) {
      std::wstring wide(lines[r].size() + 1, L'\0');
      const size_t n = mbstowcs(wide.data(), lines[r].c_str(), wide.size());
      if (n != static_cast<size_t>(-1)) addnwstr(wide.c_str(), liveViewWidth);
    }
  }
  term.liveDrawn = lines;
}

void placeCursor() {
  const TextScreen& s = textScreen();
  int mode = 0;
  if (cursorVisible()) mode = (s.cursorStart & 0x1F) <= 2 ? 2 : 1;  // block or underline
  if (mode != term.cursorMode) {
    curs_set(mode);
    term.cursorMode = mode;
  }
  move(s.cursorRow - 1, s.cursorColumn - 1);
}

void restartDrawing() {
  term.drawnValid = false;
  term.liveDrawn.clear();
  term.tooSmall = false;
  attrset(A_NORMAL);
  clear();
}

void applyAction(KeyAction action) {
  switch (action) {
    case KeyAction::none:
      return;
    case KeyAction::nextInputLine:
      term.selectedInput = (term.selectedInput + 1) % inputLines;
      break;
    case KeyAction::toggleInputLine:
      simIoCard().inputs ^= static_cast<uint8_t>(1 << term.selectedInput);
      break;
    case KeyAction::resize:
      restartDrawing();
      break;
  }
  terminalShow();
}

bool capsLockOn() { return (biosReadByte(biosKeyboardStatus) & keyboardCapsLock) != 0; }

// Takes every key ncurses has ready; an ESC directly followed by a key is Alt.
bool drainKeys(std::deque<uint8_t>& keys) {
  bool any = false, escape = false;
  for (;;) {
    wint_t wc;
    const int result = wget_wch(stdscr, &wc);
    if (result == ERR) break;
    const bool functionKey = result == KEY_CODE_YES;
    if (!functionKey && wc == 27 && !escape) {
      escape = true;
      continue;
    }
    if (escape && functionKey) keys.push_back(27);
    const DecodedKey key = decodeCursesKey(static_cast<int>(wc), functionKey, escape && !functionKey, capsLockOn());
    escape = false;
    for (char b : key.bytes) keys.push_back(static_cast<uint8_t>(b));
    any = any || !key.bytes.empty();
    applyAction(key.action);
  }
  if (escape) keys.push_back(27), any = true;
  return any;
}

constexpr int hangUpStatus = 128 + SIGHUP;

void sleepUntilInput() {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {term.wakePipe[0], POLLIN, 0}};
  poll(fds, term.wakePipe[0] >= 0 ? 2 : 1, -1);  // EINTR (a resize) wakes it too
  // The terminal is gone: no key will ever come, and polling again would spin.
  if ((fds[0].revents & POLLIN) == 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
    throw ProgramExit{hangUpStatus, ""};
  char junk[16];
  if (term.wakePipe[0] >= 0)
    while (read(term.wakePipe[0], junk, sizeof junk) > 0) {
    }
}

}  // namespace

void exitOnSignal() {
  const int sig = terminalSignal;
  terminalSignal = 0;
  throw ProgramExit{128 + sig, ""};
}

bool terminalIsOpen() { return term.open; }

void terminalOpen() {
  if (term.open) return;
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
    throw ProgramExit{1, "ROVAN a besoin d'un terminal en UTF-8 : choisissez une langue UTF-8, par exemple LANG=fr_FR.UTF-8."};
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw ProgramExit{1, "ROVAN a besoin d'un terminal ; sans terminal, donnez les touches par ROVAN_KEYS=fichier."};
  std::fflush(stdout);
  tcgetattr(STDIN_FILENO, &term.savedTermios);
  term.screen = newterm(nullptr, stdout, stdin);
  if (term.screen == nullptr)
    throw ProgramExit{1, "Terminal inconnu : vérifiez la variable TERM."};
  term.open = true;
  raw();
  nonl();
  noecho();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(25);
  setUpColours();
  installSignals();
  restartDrawing();
  term.cursorMode = -1;
}

void terminalClose() {
  if (!term.open) return;
  curs_set(1);
  endwin();
  delscreen(term.screen);
  term.screen = nullptr;
  term.open = false;
  tcsetattr(STDIN_FILENO, TCSANOW, &term.savedTermios);
  removeSignals();
  std::fflush(stdout);
}

void terminalShow() {
  if (!term.open) return;
  if (LINES < minimumRows || COLS < screenColumns) {
    showTooSmall();
    return;
  }
  if (term.tooSmall) restartDrawing();
  if (!term.drawnValid || term.drawnVersion != textScreen().version) drawScreenCells();
  drawLiveView();
  placeCursor();
  refresh();
}

void terminalReadKeys(std::deque<uint8_t>& keys, bool block) {
  if (!term.open) return;
  for (;;) {
    checkTerminalSignals();
    if (drainKeys(keys) || !block) return;
    sleepUntilInput();
  }
}

void terminalBeep() {
  if (term.open) beep();
}
