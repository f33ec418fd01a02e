// The command line: port addresses, the usage text and the exit statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/command_line.h"
#include "startup/program_state.h"
#include "support/test_machine.h"

namespace {

// Strips spaces at the end only, so the indentation of the usage text still counts in comparisons.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The screen's first rows, without trailing blanks, up to the last non-empty one.
std::vector<std::string> shownLines() {
  std::vector<std::string> out;
  // Screen rows count from 1. Blank rows above or between texts stay, which is why the usage text
  // below begins with an empty string.
  for (int r = 1; r <= 25; ++r) out.push_back(trimmed(row(r)));
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

std::vector<std::string> usage(const std::string& input, const std::string& output) {
  return {"",
          "Usage:",
          "    ROVAN[.EXE] [-E<Adresse>] [-S<Adresse>]",
          "",
          "        Les informations entre [] sont facultatives",
          "        -E,e Indique l'adresse des entrées (Défaut: " + input + ")",
          "        -S,s Indique l'adresse des sorties (Défaut: " + output + ")",
          "        <Adresse> est l'adresse Hexadécimale du port concerné",
          "",
          "         Exemple(s):",
          "               a) ROVAN -e$200 -s$200",
          "               a) ROVAN -h"};
}

// The usage part repeats a refused input address as its default, exactly as typed: "-E$3G0" gives
// "(Défaut: $3G0)", while the output keeps $300.
std::vector<std::string> errorLines(const std::string& reason, const std::string& input = "$300") {
  std::vector<std::string> out = {"", "ROVAN.EXE Erreur, " + reason};
  for (auto& l : usage(input, "$300")) out.push_back(l);
  return out;
}

// Shown for an unknown or malformed option and for an address given twice; the other reason is for
// an option whose address does not parse, such as "$" or "$3G0".
const std::string incorrect = "Paramètre(s) Incorrect(s)!";
const std::string invalid = "Adresse(s) Invalide(s)!";

// Verify accepted command lines: the ports and the start-up lines.
TEST(CommandLine, AcceptedArguments) {
  // The line echoes each address as typed, so 768 stays decimal although the port is 0x300. A bare
  // "-E" keeps the default and does not count as a first address, so "-E$200" may follow it.
  struct Case {
    std::vector<std::string> args;
    uint16_t input, output;
    std::string line;
  } cases[] = {
      {{}, 0x300, 0x300, "Port Entrées: $300,   Port Sorties: $300"},
      {{"-e$200", "-s$200"}, 0x200, 0x200, "Port Entrées: $200,   Port Sorties: $200"},
      {{"-E768"}, 0x300, 0x300, "Port Entrées: 768,   Port Sorties: $300"},
      {{"-E", "-E$200"}, 0x200, 0x300, "Port Entrées: $200,   Port Sorties: $300"},
      {{"-S$3bC"}, 0x300, 0x3BC, "Port Entrées: $300,   Port Sorties: $3bC"},
      {{"-E+16", "-S-1"}, 16, 0xFFFF, "Port Entrées: +16,   Port Sorties: -1"},
  };
  for (const Case& c : cases) {
    // shownLines reads the whole screen, so each case needs a fresh machine: rows left by the case
    // before would break the comparison.
    TestMachine m;
    parseCommandLine(c.args);
    EXPECT_EQ(portConfig.inputPort, c.input) << c.line;
    EXPECT_EQ(portConfig.outputPort, c.output) << c.line;
    EXPECT_EQ(shownLines(), (std::vector<std::string>{c.line, "Chargement ROVAN.EXE ..."}));
  }
}

// Verify refused command lines: their text and exit status.
TEST(CommandLine, RefusedArguments) {
  // Arguments are judged in order: "-h" before "-X" ends with status 0, "-X" before "-h" with 1.
  // Four arguments give only the one-line message, without the usage text, even though each is a
  // valid bare option.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> lines;
  } cases[] = {
      {{"-h"}, 0, usage("$300", "$300")},
      {{"-h", "-X"}, 0, usage("$300", "$300")},
      {{"-X", "-h"}, 1, errorLines(incorrect)},
      {{"-E$300", "-E$200"}, 1, errorLines(incorrect)},
      {{"-X"}, 1, errorLines(incorrect)},
      {{"E$300"}, 1, errorLines(incorrect)},
      {{"-"}, 1, errorLines(incorrect)},
      {{"x-E$200"}, 1, errorLines(incorrect)},
      {{"/E$100"}, 1, errorLines(incorrect)},
      {{"-E$3G0"}, 1, errorLines(invalid, "$3G0")},
      {{"-E99999999999"}, 1, errorLines(invalid, "99999999999")},
      {{"-E$123456789"}, 1, errorLines(invalid, "$123456789")},
      {{"-E$"}, 1, errorLines(invalid, "$")},
      {{"-E", "-S", "-E", "-S"}, 1, {"ROVAN.EXE Erreur: Trop de paramètres"}},
  };
  for (const Case& c : cases) {
    TestMachine m;
    std::string name = c.args.empty() ? "" : c.args[0];
    // A refused command line ends the program inside parseCommandLine; exitStatusOf turns that
    // into a status, so the screen can still be read afterwards.
    EXPECT_EQ(exitStatusOf([&] { parseCommandLine(c.args); }), c.status) << name;
    EXPECT_EQ(shownLines(), c.lines) << name;
  }
}

// Verify an address keeps only its low 16 bits.
TEST(CommandLine, AddressesKeepTheirLowSixteenBits) {
  TestMachine m;
  EXPECT_EQ(parsePortAddress("$12345"), 0x2345);
  EXPECT_EQ(parsePortAddress("$FFFFFFFF"), 0xFFFF);
  // 2147483647 is 0x7FFFFFFF, whose low half is 0xFFFF; -2147483648 is 0x80000000, whose low half
  // is 0.
  EXPECT_EQ(parsePortAddress("2147483647"), 0xFFFF);
  EXPECT_EQ(parsePortAddress("-2147483648"), 0);
  EXPECT_EQ(parsePortAddress("0"), 0);
}

}  // namespace
