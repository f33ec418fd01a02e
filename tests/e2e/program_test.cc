// The program as a user starts it: headless with a key script, and in a
// real terminal through tmux.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_dir.h"

namespace {

struct Result {
  int status;
  std::string output;
};

// Runs a shell command, returns its exit status and standard output.
Result shell(const std::string& command) {
  Result r{-1, ""};
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
  int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Runs the program headless in `dir` with the key script `keys`.
Result headless(const ScratchDir& dir, const std::string& keys, const std::string& args = "") {
  dir.write("keys.txt", keys);
  return shell("cd " + dir.path + " && ROVAN_KEYS=keys.txt ROVAN_SCREEN=screens.txt ROVAN_TRACE=trace.txt " +
               ROVAN_BINARY + " " + args);
}

int countOf(const std::string& haystack, const std::string& needle) {
  int n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

// Verify a headless run: its screens, its trace and its exit status.
TEST(Headless, StartMenuAndExit) {
  ScratchDir dir;
  Result r = headless(dir, "x<F1><Esc>O");
  EXPECT_EQ(r.status, 0);
  std::string screens = dir.read("screens.txt");
  // Title screen, initialisation, main menu, exit question, the cleared screen at the end.
  EXPECT_EQ(countOf(screens, "#screen "), 5);
  EXPECT_EQ(countOf(screens, "#attributes\n"), 5);
  EXPECT_NE(screens.find("C O M M A N D E    D U    R O B O T"), std::string::npos);
  EXPECT_NE(screens.find("M E N U   P R I N C I P A L"), std::string::npos);
  EXPECT_NE(screens.find(" F1 │ Apprentissage   "), std::string::npos);
  std::string trace = dir.read("trace.txt");
  EXPECT_EQ(trace.rfind("out 0300 00\n", 0), 0u);
  EXPECT_NE(trace.find("out 0280 47\nout 0280 00\n"), std::string::npos);
  EXPECT_NE(trace.find("out 03b4 0a\nout 03b5 1f\nout 03b4 0b\nout 03b5 00\n"), std::string::npos);
  EXPECT_NE(trace.find("key 1b\n"), std::string::npos);
  EXPECT_EQ(dir.read("PORT.INI"), std::string("\x80\x02", 2));
}

// Verify a screen dump's shape: 25 rows of 80 characters, 25 of 160 hex digits.
TEST(Headless, ScreenDumpFormat) {
  ScratchDir dir;
  headless(dir, "x");
  std::string screens = dir.read("screens.txt");
  ASSERT_EQ(screens.rfind("#screen 1\n", 0), 0u);
  size_t at = screens.find('\n') + 1;
  for (int r = 0; r < 25; ++r) {
    size_t end = screens.find('\n', at);
    std::string line = screens.substr(at, end - at);
    int characters = 0;
    for (unsigned char c : line) characters += (c & 0xC0) != 0x80;
    EXPECT_EQ(characters, 80) << r;
    at = end + 1;
  }
  ASSERT_EQ(screens.compare(at, 12, "#attributes\n"), 0);
  at += 12;
  for (int r = 0; r < 25; ++r) {
    size_t end = screens.find('\n', at);
    EXPECT_EQ(end - at, 160u) << r;
    at = end + 1;
  }
}

// Verify bad files and a used-up script end with their statuses.
TEST(Headless, ErrorStatuses) {
  {
    ScratchDir dir;
    dir.write("PORT.INI", "x");
    Result r = headless(dir, "x");
    EXPECT_EQ(r.status, 100);
    EXPECT_NE(r.output.find("Runtime error 100"), std::string::npos);
  }
  {
    ScratchDir dir;
    Result r = headless(dir, "x<F1><F1>");
    EXPECT_EQ(r.status, 3);
  }
}

// Verify the command line's texts reach standard output as plain lines.
TEST(CommandLine, OutputAndStatus) {
  ScratchDir dir;
  Result help = shell(std::string(ROVAN_BINARY) + " -h </dev/null");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Usage:\n    ROVAN[.EXE] [-E<Adresse>] [-S<Adresse>]\n"), std::string::npos);
  EXPECT_EQ(help.output.find("\x1b"), std::string::npos);  // no terminal control
  Result bad = shell(std::string(ROVAN_BINARY) + " -X </dev/null");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("ROVAN.EXE Erreur, Paramètre(s) Incorrect(s)! \n"), std::string::npos);
  Result many = shell(std::string(ROVAN_BINARY) + " -E -S -E -S </dev/null");
  EXPECT_EQ(many.status, 1);
  EXPECT_NE(many.output.find("ROVAN.EXE Erreur: Trop de paramètres\n"), std::string::npos);
}

// The first `count` rows of a screen text, each without trailing blanks.
std::vector<std::string> trimmedRows(const std::string& screen, int count) {
  std::vector<std::string> rows;
  size_t at = 0;
  while (int(rows.size()) < count && at <= screen.size()) {
    size_t end = screen.find('\n', at);
    if (end == std::string::npos) end = screen.size();
    std::string line = screen.substr(at, end - at);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    rows.push_back(line);
    at = end + 1;
  }
  return rows;
}

// The main menu's screen as a headless run dumps it (title key, automatic
// initialisation, then the menu's key wait: the third dump).
std::string headlessMenuScreen() {
  ScratchDir dir;
  headless(dir, "x<F1>");
  std::string screens = dir.read("screens.txt");
  size_t at = screens.find("#screen 3\n");
  if (at == std::string::npos) return "";
  at = screens.find('\n', at) + 1;
  return screens.substr(at, screens.find("#attributes", at) - at);
}

// A program in a tmux session of its own.
struct Tmux {
  std::string session;
  explicit Tmux(const std::string& command, int width = 80, int height = 24) {
    session = "rovan-e2e-" + std::to_string(getpid());
    shell("tmux kill-session -t " + session + " 2>/dev/null");
    shell("tmux new-session -d -s " + session + " -x " + std::to_string(width) + " -y " +
          std::to_string(height) + " \"" + command + "\"");
    shell("tmux set-option -t " + session + " remain-on-exit on");
  }
  ~Tmux() { shell("tmux kill-session -t " + session + " 2>/dev/null"); }
  std::string screen() { return shell("tmux capture-pane -p -t " + session).output; }
  void keys(const std::string& k) { shell("tmux send-keys -t " + session + " " + k); }
  // Waits (at most 20 s) until the screen shows `what`.
  bool waitFor(const std::string& what) {
    for (int i = 0; i < 200; ++i) {
      if (screen().find(what) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
};

// Verify the program in a real terminal: title, menu (the same screen as a
// headless run dumps), exit, terminal restored.
TEST(Terminal, TitleMenuAndExit) {
  if (shell("command -v tmux").status != 0) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  Tmux t("cd " + dir.path + " && LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color ROVAN_CLOCK=virtual " +
         ROVAN_BINARY + "; echo exit-status-\\$?");
  ASSERT_TRUE(t.waitFor("C O M M A N D E")) << t.screen();
  t.keys("Space");
  ASSERT_TRUE(t.waitFor("I N I T I A L I S A T I O N")) << t.screen();
  t.keys("F1");
  ASSERT_TRUE(t.waitFor("M E N U   P R I N C I P A L")) << t.screen();
  std::string menu = t.screen();
  EXPECT_EQ(trimmedRows(menu, 24), trimmedRows(headlessMenuScreen(), 24));
  EXPECT_NE(menu.find("F1 │ Apprentissage"), std::string::npos);
  EXPECT_NE(menu.find("Esc │ Fin"), std::string::npos);
  EXPECT_NE(menu.find("╔══"), std::string::npos);
  t.keys("Escape");
  ASSERT_TRUE(t.waitFor("Sortie du programme")) << t.screen();
  t.keys("O");
  ASSERT_TRUE(t.waitFor("exit-status-0")) << t.screen();
  EXPECT_EQ(t.screen().find("M E N U"), std::string::npos);  // the screen was given back
}

}  // namespace
