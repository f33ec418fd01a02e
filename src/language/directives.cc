/*
 * Holds the program-wide directive table and converts single blocks to and from their fixed
 * 268-byte record. Words are assembled byte by byte, so the layout depends on neither byte order
 * nor struct padding. A null block is stored as zeros, which loadBlock returns as an empty block,
 * so presence has to be known separately.
 */
#include "language/directives.h"

#include <cstring>

#include "trajectory/store.h"

static_assert(lastDirectivePoint == maxPoints, "one directive record per point of the store");

DirectiveTable directiveTable;

namespace {

void putWord(uint8_t* out, uint16_t value) {
  out[0] = uint8_t(value & 0xFF);
  out[1] = uint8_t(value >> 8);
}

uint16_t getWord(const uint8_t* in) { return uint16_t(in[0] | (in[1] << 8)); }

}  // namespace

void clearDirectives() {
  // Assigning a fresh record deletes both owned blocks, so no pointer to them may be kept across
  // this call.
  for (PointDirectives& record : directiveTable.records) record = PointDirectives{};
}

void resetPassCounts(int16_t lastPoint) {
  // Keeps the index inside the 1001 records; a negative lastPoint resets nothing.
  if (lastPoint > lastDirectivePoint) lastPoint = lastDirectivePoint;
  for (int p = 0; p <= lastPoint; ++p) directiveTable[p].passesDone = 0;
}

void storeBlock(const DirectiveBlock* block, uint8_t* out) {
  std::memset(out, 0, storedBlockSize);
  if (block == nullptr) return;
  // The length must fit one byte, and 255 symbols end just before the masks at 256; longer
  // conditions are cut.
  const size_t length = block->condition.size() < maxConditionLength ? block->condition.size() : maxConditionLength;
  out[0] = uint8_t(length);
  std::memcpy(out + 1, block->condition.data(), length);
  putWord(out + 256, block->thenAndMask);
  putWord(out + 258, block->thenOrMask);
  putWord(out + 260, block->elseAndMask);
  putWord(out + 262, block->elseOrMask);
  putWord(out + 264, uint16_t(block->thenTarget));
  putWord(out + 266, uint16_t(block->elseTarget));
}

DirectiveBlock loadBlock(const uint8_t* in) {
  DirectiveBlock block;
  block.condition.assign(reinterpret_cast<const char*>(in + 1), in[0]);
  block.thenAndMask = getWord(in + 256);
  block.thenOrMask = getWord(in + 258);
  block.elseAndMask = getWord(in + 260);
  block.elseOrMask = getWord(in + 262);
  block.thenTarget = int16_t(getWord(in + 264));
  block.elseTarget = int16_t(getWord(in + 266));
  return block;
}
