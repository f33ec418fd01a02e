// The BIOS data area: 256 bytes at segment 0x40.
#include "platform/bios.h"

#include <cstring>

namespace {
// Zero-filled at load as a static array; both word functions reach it a byte at a time, so odd
// offsets work too.
uint8_t biosData[256];
}

uint8_t biosReadByte(uint16_t offset) { return biosData[offset & 0xFF]; }

uint16_t biosReadWord(uint16_t offset) {
  // Low byte first: bytes 0x78, 0x03 read as 0x0378. At offset 0xFF the high byte comes from
  // offset 0.
  return static_cast<uint16_t>(biosData[offset & 0xFF] | (biosData[(offset + 1) & 0xFF] << 8));
}

void biosWriteByte(uint16_t offset, uint8_t value) { biosData[offset & 0xFF] = value; }

void biosWriteWord(uint16_t offset, uint16_t value) {
  biosData[offset & 0xFF] = static_cast<uint8_t>(value);
  biosData[(offset + 1) & 0xFF] = static_cast<uint8_t>(value >> 8);
}

void resetBiosData(uint16_t parallelBase) {
  std::memset(biosData, 0, sizeof biosData);
  biosWriteWord(biosParallelBase, parallelBase);
}
