// DOS-like files on the host: names resolved case-insensitively, drive
// letters mapped to directories, errors as DOS runtime error numbers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum DosError : int {
  dosOk = 0,
  dosFileNotFound = 2,
  dosPathNotFound = 3,
  dosTooManyFiles = 4,
  dosAccessDenied = 5,
  dosInvalidHandle = 6,
  dosNoMoreFiles = 18,
  dosDiskReadError = 100,
  dosDiskWriteError = 101,
  dosFileNotAssigned = 102,
  dosFileNotOpen = 103,
  dosFileNotOpenForInput = 104,
  dosFileNotOpenForOutput = 105,
};

// Host path of a DOS name: "A:" "B:" "C:" map to ROVAN_DRIVE_A/B/C (C: and
// no drive: the current directory); an existing file whose name differs
// only in case is found. `error` is set to 3 when the drive's directory is
// missing.
std::string hostPath(std::string_view dosName, int* error = nullptr);

struct DosFile {
  int fd = -1;
  std::string path;
};

int dosOpenRead(DosFile& file, std::string_view name);   // existing file, read only
int dosCreate(DosFile& file, std::string_view name);     // create or truncate, write only
int dosRead(DosFile& file, void* buffer, size_t size, size_t* got);  // got < size at end
int dosWrite(DosFile& file, const void* data, size_t size);  // short write: 101
int dosFlush(DosFile& file);  // to the disk (fsync)
int dosClose(DosFile& file);
int dosRename(std::string_view from, std::string_view to);  // replaces `to`
int dosErase(std::string_view name);

// Whole-file helpers.
int dosReadFile(std::string_view name, std::string& content);

// Directory search for a pattern such as "C:*.TRA" (normal files only, names
// as DOS shows them). Returns 0, or 18 when there is no (further) match.
struct DosSearch {
  std::vector<std::string> names;
  size_t next = 0;
};
int dosFindFirst(std::string_view pattern, DosSearch& search, std::string& name);
int dosFindNext(DosSearch& search, std::string& name);
