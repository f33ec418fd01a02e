// The compiled directives of every point: one PointDirectives record per
// point number, gathered in the program-wide directiveTable, and the
// DirectiveBlock that holds one directive. The compiler fills the table, the
// directive file stores and reloads it, and playback executes it
// (trajectory/directive_exec.h). program.directivesLoaded says whether the
// table holds a complete set.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

constexpr int16_t lastDirectivePoint = 1000;  // the table covers points 0..1000
constexpr size_t maxConditionLength = 255;    // symbols of a coded condition

// One directive: an optional condition on the inputs, the output masks and
// the point to continue with, for the then and the else branch.
//
// The condition is coded in postfix order, one character per symbol: "A" to
// "H" push input line 0 to 7 ("I" to "P" name bits 8 to 15 of inputState,
// always 1), "^" negates the top, "&" and "|" combine the two values on top.
// E1 & ^E2 | E0 is "BC^&A|". Empty: the then branch always applies.
//
// Taking a branch sets outputState := (outputState AND andMask) OR orMask:
// a cleared AND bit n switches output n off, a set OR bit n switches it on.
// A target of 0 means the following point. For a block without a condition
// only the then fields are read; the else fields are kept as they were
// loaded (zero when compiled).
struct DirectiveBlock {
  std::string condition;     // 0..255 coded symbols
  uint16_t thenAndMask = 0;
  uint16_t thenOrMask = 0;
  uint16_t elseAndMask = 0;
  uint16_t elseOrMask = 0;
  int16_t thenTarget = 0;    // point number; 0 = the following point
  int16_t elseTarget = 0;    // point number; 0 = the following point
};

// The directives of one point number. A record owns its two blocks; they are
// released only by clearDirectives.
struct PointDirectives {
  uint16_t reserved = 0;     // 0 as compiled; a value read from a file is written back unchanged
  bool defined = false;      // the point has a compiled body; playback ignores it otherwise
  int16_t tempo = 0;         // "TEMPO": tenths of a second waited at the point; 0 = none
  int16_t passCount = 0;     // "PASSAGE": passes per cycle that take the passage directive; 0 = none
  int16_t passesDone = 0;    // passes that took the passage directive in this cycle (playback)
  std::unique_ptr<DirectiveBlock> passageDirective;  // used while passesDone < passCount
  std::unique_ptr<DirectiveBlock> mainDirective;     // used otherwise
};

// The table of every point number 0..1000. Directives stay with their point
// number when points are inserted or deleted.
struct DirectiveTable {
  PointDirectives records[lastDirectivePoint + 1];
  PointDirectives& operator[](int point) { return records[point]; }
};
extern DirectiveTable directiveTable;

// Empties every record and releases every block; harmless when repeated.
// Callers that clear the table also decide program.directivesLoaded.
void clearDirectives();

// Playback starts every cycle by zeroing passesDone of points 0..lastPoint,
// so a "PASSAGE" count n acts on the first n passes of every cycle.
void resetPassCounts(int16_t lastPoint);

// The stored form of a block, as the directive file holds it, 268 bytes,
// little-endian:
//   0  1    length of condition (0..255)
//   1  255  its characters; bytes beyond the length are not significant (0 written)
//   256 2   thenAndMask    258 2 thenOrMask   260 2 elseAndMask
//   262 2   elseOrMask     264 2 thenTarget   266 2 elseTarget
// An absent block is stored as 268 zero bytes.
constexpr size_t storedBlockSize = 268;
void storeBlock(const DirectiveBlock* block, uint8_t* out);  // writes storedBlockSize bytes
DirectiveBlock loadBlock(const uint8_t* in);                 // reads storedBlockSize bytes
