// Long runs of random keys through the whole program, headless: whatever the
// operator types, the program ends only by its own ways out (a confirmed
// exit, or the script used up), with nothing on the error stream. Built with
// the sanitizers, this also checks every path the keys reach for memory faults.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

struct WeightedKey {
  const char* key;
  int weight;
};

// The keys the modes use, the function keys most often; O and o rarely, so
// that most runs go deep before an exit is confirmed.
const WeightedKey keys[] = {
    {"<F1>", 12}, {"<F2>", 12}, {"<F3>", 12}, {"<F4>", 8}, {"<F5>", 6}, {"<F6>", 4}, {"<F7>", 6},
    {"<Esc>", 16}, {"<Enter>", 12}, {"<BS>", 2}, {"1", 6}, {"A", 6}, {"2", 6}, {"Z", 6}, {"3", 6},
    {"E", 6}, {"4", 4}, {"R", 4}, {"5", 4}, {"T", 4}, {"6", 6}, {"Y", 6}, {"+", 4}, {"-", 4},
    {"O", 1}, {"N", 6}, {"0", 8}, {"9", 4}, {"7", 4}, {".", 2}, {"X", 2}, {"C", 2}, {"B", 2},
    {"<S-F1>", 1}, {"<Up>", 1}, {"<End>", 1}, {"<A-N>", 1}, {"<inputs=00>", 1}, {"<inputs=F7>", 1},
    {"<inputs=FF>", 1},
};

std::string randomScript(unsigned seed, int length) {
  std::vector<int> weights;
  for (const WeightedKey& k : keys) weights.push_back(k.weight);
  std::mt19937 random(seed);
  std::discrete_distribution<int> pick(weights.begin(), weights.end());
  std::string script = "x<F1>";  // the title screen, then the automatic initialisation
  for (int i = 0; i < length; ++i) script += keys[pick(random)].key;
  return script;
}

// Verify random key runs end with status 0 or 3 and write no error.
TEST(RandomKeys, ProgramSurvivesWhateverIsTyped) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    ScratchDir dir;
    if (seed % 3 == 0) dir.write("POSITION.INI", std::string("\x0a\x00\x14\x00\x1e\x00\x00\x00\x00\x00\xe8\x03", 12));
    if (seed % 5 == 1) dir.write("PORT.INI", std::string("\x78\x03", 2));  // the parallel port
    dir.write("keys.txt", randomScript(seed, 1500));
    const std::string command = "cd " + dir.path + " && ROVAN_KEYS=keys.txt " + ROVAN_BINARY +
                                " >out.txt 2>err.txt </dev/null";
    const int status = std::system(command.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    EXPECT_TRUE(code == 0 || code == 3) << "seed " << seed << " status " << code;
    EXPECT_EQ(dir.read("err.txt"), "") << "seed " << seed;
  }
}

}  // namespace
