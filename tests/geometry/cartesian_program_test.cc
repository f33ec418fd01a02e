// Cartesian teaching in the whole program, run headless with POSITION.INI
// present and the sensor card chosen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

// One screen of a ROVAN_SCREEN dump: 25 rows of text and of attribute digits.
struct Screen {
  std::vector<std::string> rows, attributes;
  bool has(const std::string& s) const {
    for (const std::string& r : rows)
      if (r.find(s) != std::string::npos) return true;
    return false;
  }
  // Attribute byte of (column, row), both from 1.
  int attribute(int column, int row) const {
    return std::stoi(attributes[row - 1].substr(2 * (column - 1), 2), nullptr, 16);
  }
};

std::vector<Screen> readScreens(const std::string& dump) {
  std::vector<Screen> screens;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("#screen ", 0) != 0) continue;
    Screen s;
    for (int r = 0; r < 25 && std::getline(in, line); ++r) s.rows.push_back(line);
    std::getline(in, line);  // #attributes
    for (int r = 0; r < 25 && std::getline(in, line); ++r) s.attributes.push_back(line);
    screens.push_back(s);
  }
  return screens;
}

// The moves of a stretch of trace, decoded as the card does: latched
// directions, and one step per rising strobe edge.
struct Moves {
  int latches = 0;
  int steps[6] = {};
};

Moves decodeMoves(const std::string& trace) {
  Moves m;
  std::istringstream in(trace);
  unsigned directions = 0, previous = 0;
  for (std::string line; std::getline(in, line);) {
    unsigned value;
    if (line.rfind("out 0280 ", 0) != 0 || std::sscanf(line.c_str() + 9, "%x", &value) != 1) continue;
    if (value & 0x80) {
      directions = value & 0x3F;
      ++m.latches;
    } else if ((value & 0x40) && !(previous & 0x40) && (value & 7) < 6) {
      int c = value & 7;
      m.steps[c] += (directions >> c) & 1 ? -1 : 1;
    }
    previous = value;
  }
  return m;
}

// The trace from just after `from` up to the next key read.
std::string traceAfter(const std::string& trace, const std::string& from) {
  size_t at = trace.find(from);
  if (at == std::string::npos) return "";
  at += from.size();
  size_t end = trace.find("key ", at);
  return trace.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

int runHeadless(const ScratchDir& dir, const std::string& keys) {
  dir.write("keys.txt", keys);
  std::string command = "cd " + dir.path +
                        " && ROVAN_KEYS=keys.txt ROVAN_SCREEN=screens.txt ROVAN_TRACE=trace.txt " +
                        ROVAN_BINARY + " >/dev/null";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Verify main menu F1, "Mode cartésien", then a typed target: one
// coordinated move from point 0 to the converted counts, the panel showing
// the point; then an unreachable target: the blinking warning and its tone.
TEST(CartesianProgram, TypedPointIsReachedAndUnreachableOneRefused) {
  ScratchDir dir;
  // Corrections 0, hand opening 500: the counts are those of the plain geometry.
  dir.write("POSITION.INI", std::string("\0\0\0\0\0\0\0\0\0\0\xf4\x01", 12));
  const std::string keys =
      "x<F1>"                                                // title screen, automatic initialisation
      "<F1><F2>"                                             // teaching, "Mode cartésien"
      "200<Enter>0<Enter>100<Enter>90<Enter>1000<Enter>"     // X, Y, Z, angle, opening
      "<F4>100<Enter>50<Enter>0<Enter>0<Enter>0<Enter>"      // next point: reach 111.8
      "<Esc><Esc>O";                                         // drop it, end teaching, leave
  ASSERT_EQ(runHeadless(dir, keys), 0);
  const std::vector<Screen> screens = readScreens(dir.read("screens.txt"));
  const std::string trace = dir.read("trace.txt");

  // The menu offered the choice of entry.
  bool choiceShown = false;
  for (const Screen& s : screens) choiceShown |= s.has(" F2 │ Mode cartésien  ");
  EXPECT_TRUE(choiceShown);

  // After the opening's Enter: one move, by exactly the converted counts.
  Moves m = decodeMoves(traceAfter(trace, "key 31\nkey 30\nkey 30\nkey 30\nkey 0d\n"));
  EXPECT_EQ(m.latches, 1);
  const int expected[6] = {-3679, -1846, 1846, 3203, 0, 1000};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(m.steps[c], expected[c]) << "channel " << c;

  // The panel with the reached point, under key bar 10.
  const Screen* reached = nullptr;
  for (const Screen& s : screens)
    if (!reached && s.has(" F4 │ Point suivant  ")) reached = &s;
  ASSERT_NE(reached, nullptr);
  EXPECT_EQ(reached->rows[4].rfind("║Point N°    1 │", 0), 0u);
  EXPECT_NE(reached->rows[9].find("║ X =      200 │"), std::string::npos);
  EXPECT_NE(reached->rows[11].find("║ Y =        0 │"), std::string::npos);
  EXPECT_NE(reached->rows[13].find("║ Z =      -78 │"), std::string::npos);

  // The refusal: blinking warning at column 40 of row 5, the tone, no move.
  const Screen* refused = nullptr;
  for (const Screen& s : screens)
    if (!refused && s.has(" F1 │ Modification ") && s.has("Posistion")) refused = &s;
  ASSERT_NE(refused, nullptr);
  EXPECT_NE(refused->rows[4].find("│    X =    100         Posistion hors d'atteinte"), std::string::npos);
  EXPECT_EQ(refused->attribute(40, 5), 0xF0);
  EXPECT_EQ(refused->attribute(64, 5), 0xF0);
  // From F4 to the Esc at key bar 5: the second entry and its refusal.
  size_t f4 = trace.find("key 00\nkey 3e\n"), esc = trace.find("key 1b\n");
  ASSERT_LT(f4, esc);
  std::string afterRefusedEntry = trace.substr(f4, esc - f4);
  EXPECT_NE(afterRefusedEntry.find("tone 600\ndelay 500\nsilence\n"), std::string::npos);
  EXPECT_EQ(decodeMoves(afterRefusedEntry).latches, 0);

  // Esc drops the refused point; teaching ends with the arm back at point 0.
  Moves home = decodeMoves(traceAfter(trace, "key 1b\n"));
  EXPECT_EQ(home.latches, 1);
  for (int c = 0; c < 6; ++c) EXPECT_EQ(home.steps[c], -expected[c]) << "channel " << c;
}

}  // namespace
