// The directive table and the stored form of a directive block.
#include <gtest/gtest.h>

#include <string>

#include "language/directives.h"

namespace {

// The 268 stored bytes as text, to compare with a hand-written layout.
std::string stored(const DirectiveBlock* block) {
  uint8_t bytes[storedBlockSize];
  storeBlock(block, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Verify a block's stored form byte for byte: length, characters, zeros up
// to offset 256, then the six little-endian words in order.
TEST(DirectiveBlocks, StoredFormIsByteForByte) {
  DirectiveBlock block;
  block.condition = "BC^&A|";  // E1 & ^E2 | E0
  block.thenAndMask = 0xFFDF;  // ^S5
  block.thenOrMask = 0x0008;   // S3
  block.elseAndMask = 0x1234;
  block.elseOrMask = 0x8001;
  block.thenTarget = 7;
  block.elseTarget = -2;
  std::string expected;
  expected += '\x06';
  expected += "BC^&A|";
  expected += std::string(255 - 6, '\0');
  expected += std::string("\xDF\xFF" "\x08\x00" "\x34\x12" "\x01\x80" "\x07\x00" "\xFE\xFF", 12);
  ASSERT_EQ(expected.size(), 268u);
  EXPECT_EQ(stored(&block), expected);
  EXPECT_EQ(stored(nullptr), std::string(268, '\0'));
}

// Verify loading a stored block takes the condition's length and ignores the
// bytes after it, and reads the words back as written.
TEST(DirectiveBlocks, LoadIgnoresBytesBeyondTheConditionLength) {
  uint8_t bytes[storedBlockSize] = {};
  bytes[0] = 2;
  bytes[1] = 'A';
  bytes[2] = '^';
  bytes[3] = 'Z';  // not significant
  bytes[255] = 'Q';
  bytes[256] = 0xF7, bytes[257] = 0xFF;  // thenAndMask
  bytes[264] = 0xE8, bytes[265] = 0x03;  // thenTarget 1000
  bytes[266] = 0x00, bytes[267] = 0x80;  // elseTarget -32768
  const DirectiveBlock b = loadBlock(bytes);
  EXPECT_EQ(b.condition, "A^");
  EXPECT_EQ(b.thenAndMask, 0xFFF7);
  EXPECT_EQ(b.thenOrMask, 0);
  EXPECT_EQ(b.thenTarget, 1000);
  EXPECT_EQ(b.elseTarget, -32768);
  // And back: the insignificant bytes are written as zeros.
  uint8_t again[storedBlockSize];
  storeBlock(&b, again);
  EXPECT_EQ(again[3], 0);
  EXPECT_EQ(again[255], 0);
  EXPECT_EQ(again[257], 0xFF);
}

// Verify clearing empties every field of every point and releases every
// block, and that a second clear is harmless.
TEST(DirectiveTables, ClearEmptiesEveryRecord) {
  for (int p : {0, 500, 1000}) {
    PointDirectives& d = directiveTable[p];
    d.reserved = 9;
    d.defined = true;
    d.tempo = 3;
    d.passCount = 2;
    d.passesDone = 1;
    d.passageDirective = std::make_unique<DirectiveBlock>();
    d.mainDirective = std::make_unique<DirectiveBlock>();
  }
  for (int round = 0; round < 2; ++round) {
    clearDirectives();
    for (const PointDirectives& d : directiveTable.records) {
      EXPECT_EQ(d.reserved, 0);
      EXPECT_FALSE(d.defined);
      EXPECT_EQ(d.tempo, 0);
      EXPECT_EQ(d.passCount, 0);
      EXPECT_EQ(d.passesDone, 0);
      EXPECT_EQ(d.passageDirective, nullptr);
      EXPECT_EQ(d.mainDirective, nullptr);
    }
  }
}

// Verify a cycle's reset zeroes the pass counts of points 0..last only, and
// stops at point 1000 whatever the last point says.
TEST(DirectiveTables, ResetPassCountsCoversTheTrajectory) {
  clearDirectives();
  for (int p : {0, 3, 4, 1000}) directiveTable[p].passesDone = 5;
  resetPassCounts(3);
  EXPECT_EQ(directiveTable[0].passesDone, 0);
  EXPECT_EQ(directiveTable[3].passesDone, 0);
  EXPECT_EQ(directiveTable[4].passesDone, 5);
  resetPassCounts(2000);
  EXPECT_EQ(directiveTable[1000].passesDone, 0);
}

}  // namespace
