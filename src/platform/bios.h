// The BIOS data area at segment 0x40.
#pragma once
#include <cstdint>

constexpr uint16_t biosParallelBase = 0x08;    // word: base of the first parallel port
constexpr uint16_t biosKeyboardStatus = 0x17;  // byte: shift and lock states
constexpr uint8_t keyboardCapsLock = 0x40;
constexpr uint8_t keyboardNumLock = 0x20;

uint8_t biosReadByte(uint16_t offset);
uint16_t biosReadWord(uint16_t offset);
void biosWriteByte(uint16_t offset, uint8_t value);
void biosWriteWord(uint16_t offset, uint16_t value);
void resetBiosData(uint16_t parallelBase);
