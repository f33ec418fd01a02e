// The program's configuration files (PORT.INI, POSITION.INI): files of one
// fixed-size record, where every file error ends the program with its
// runtime error number.
#pragma once
#include <cstddef>
#include <cstdint>

// Reads the first `size` bytes of the file; a shorter file is a read error (100).
void readFirstRecord(const char* name, uint8_t* record, size_t size);
// Creates (or empties) the file and writes its one record.
void writeOnlyRecord(const char* name, const uint8_t* record, size_t size);
