#include "files/safe_save.h"

#include <cctype>

#include "platform/files.h"

namespace {

// The drive and directory part of a DOS name, up to its last ':' '\' or '/'.
std::string directoryPart(const std::string& name) {
  const size_t cut = name.find_last_of(":\\/");
  return cut == std::string::npos ? "" : name.substr(0, cut + 1);
}

// A file or a directory of that name is there (a missing directory is left
// for the creation to report).
bool taken(const std::string& name) {
  DosFile file;
  const int error = dosOpenRead(file, name);
  if (error == dosOk) dosClose(file);
  return error == dosOk || error == dosAccessDenied;
}

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

int writeWhole(const std::string& name, const std::string& content) {
  DosFile file;
  if (const int error = dosCreate(file, name)) return error;
  int error = dosWrite(file, content.data(), content.size());
  if (!error) error = dosFlush(file);
  const int closing = dosClose(file);
  return error ? error : closing;
}

void eraseAll(const std::vector<std::string>& names) {
  for (const std::string& name : names) dosErase(name);
}

}  // namespace

std::string temporaryNameBeside(const std::string& target, const std::vector<std::string>& avoid) {
  const std::string directory = directoryPart(target);
  // A directory that cannot be searched answers "access denied" for every
  // name: give up instead of trying names for ever.
  constexpr int candidates = 1000;
  for (int n = 0; n < candidates; ++n) {
    const std::string candidate = directory + "ROVAN" + std::to_string(n) + ".$$$";
    bool used = taken(candidate);
    for (const std::string& other : avoid) used = used || sameName(candidate, other);
    if (!used) return candidate;
  }
  return "";
}

int saveFilesSafely(const std::vector<PendingFile>& files) {
  for (const PendingFile& f : files)
    if (f.name.find('\0') != std::string::npos || f.name.empty()) return dosPathNotFound;
  std::vector<std::string> avoid;
  for (const PendingFile& f : files) avoid.push_back(f.name);
  std::vector<std::string> temporaries;
  for (const PendingFile& f : files) {
    const std::string temporary = temporaryNameBeside(f.name, avoid);
    if (temporary.empty()) {
      eraseAll(temporaries);
      return dosAccessDenied;
    }
    avoid.push_back(temporary);
    temporaries.push_back(temporary);
    if (const int error = writeWhole(temporary, f.content)) {
      eraseAll(temporaries);
      return error;
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (const int error = dosRename(temporaries[i], files[i].name)) {
      eraseAll(std::vector<std::string>(temporaries.begin() + long(i), temporaries.end()));
      return error;
    }
  }
  return dosOk;
}
