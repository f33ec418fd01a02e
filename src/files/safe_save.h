// Saving files without ever destroying what was on disk.
#pragma once
#include <string>
#include <vector>

// A file to write: its DOS name and its whole content.
struct PendingFile {
  std::string name;
  std::string content;
};

// Writes every file under a temporary name in its own directory, flushes
// and closes it, and only when all of them are on the disk renames them
// over their targets, in order. On any failure the temporary files are
// erased and the targets not yet renamed stay as they were. A name the file
// system cannot hold (a NUL character) is refused as path not found.
// Returns 0 or the DOS error number of the first failure.
int saveFilesSafely(const std::vector<PendingFile>& files);

// A name in the directory of `target` (same drive and path) that names no
// existing file and none of `avoid`; empty when none of the names tried is
// free (the save is then refused as access denied).
std::string temporaryNameBeside(const std::string& target, const std::vector<std::string>& avoid);
