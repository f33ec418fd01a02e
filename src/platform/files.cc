// DOS-like files on the host file system.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  // The size test must come first: this form of std::equal reads as many characters from b as a
  // has. The casts keep bytes above 0x7F within what tolower accepts.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Follows symbolic links, so a link to a directory counts as one. A failing stat gives false.
bool isDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Uses lstat, so a link whose target is gone still counts as an existing name.
bool pathExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The directory of a drive letter; empty when the variable is unset.
std::string driveDirectory(char letter) {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const std::string variable = std::string("ROVAN_DRIVE_") + letter;
  // A variable set to an empty string counts as unset: C falls back to the current directory, the
  // other letters give an empty result, which splitDrive reports as failure.
  if (const char* dir = std::getenv(variable.c_str()); dir != nullptr && *dir != '\0') return dir;
  return letter == 'C' ? "." : "";
}

// The entry of `dir` whose name equals `name` but for case, else `name`.
std::string findEntry(const std::string& dir, const std::string& name) {
  // An exact match wins without a scan, so where both "a.tra" and "A.TRA" exist each stays
  // reachable by its own spelling.
  if (name == "." || name == ".." || pathExists(dir + "/" + name)) return name;
  // Without a match the name comes back as given, which lets dosCreate make a new file under it.
  // With several matches the first one readdir delivers is taken, in no guaranteed order.
  std::string found = name;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      if (sameIgnoringCase(e->d_name, name)) {
        found = e->d_name;
        break;
      }
    }
    closedir(d);
  }
  return found;
}

// Splits a DOS name into its drive's directory and the rest (separators as '/').
bool splitDrive(std::string_view dosName, std::string& base, std::string& rest) {
  base = ".";
  // The letter test keeps a name such as "1:X" from being taken for a drive.
  if (dosName.size() >= 2 && dosName[1] == ':' && std::isalpha(static_cast<unsigned char>(dosName[0]))) {
    base = driveDirectory(dosName[0]);
    dosName.remove_prefix(2);
    if (base.empty()) return false;
  }
  // A name that starts with the host's '/' is a host path (such as /dev/full);
  // DOS's '\\' at the start is the drive's root, its directory.
  if (!dosName.empty() && dosName[0] == '/') base = "";
  rest.assign(dosName);
  std::replace(rest.begin(), rest.end(), '\\', '/');
  // Leading separators go, because the rest is appended to the base: "\DATA\X" gives base "." and
  // rest "DATA/X". With an empty base they stay and mark the path as absolute.
  if (!base.empty()) rest.erase(0, rest.find_first_not_of('/') == std::string::npos ? rest.size() : rest.find_first_not_of('/'));
  return true;
}

// Error number of a failed open, create, rename or erase of `path`.
int openError(int err, const std::string& path) {
  switch (err) {
    // ENOENT does not tell a missing file from a missing directory, so the parent is tested:
    // "DATA/X" tests "DATA", "/X" tests "/" and "X" tests ".".
    case ENOENT: {
      const size_t slash = path.rfind('/');
      const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
      return isDirectory(dir) ? dosFileNotFound : dosPathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return dosPathNotFound;
    case EMFILE:
    case ENFILE:
      return dosTooManyFiles;
    case ENOSPC:
    case EDQUOT:
      return dosDiskWriteError;
    case EIO:
      return dosDiskReadError;
    default:  // EACCES, EPERM, EROFS, EISDIR, ETXTBSY, ...
      return dosAccessDenied;
  }
}

// "*" and "?" as DOS matches them, ignoring case; "*.*" matches every name.
bool matchesPattern(std::string_view pattern, std::string_view name) {
  // Without this case "*.*" would demand a dot and miss names that have none.
  if (pattern == "*.*" || pattern == "*") return true;
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    // Tries each possible length for the star, zero included: "*.TRA" against "AB.TRA" succeeds at
    // k = 2, where ".TRA" is left on both sides.
    for (size_t k = 0; k <= name.size(); ++k)
      if (matchesPattern(pattern.substr(1), name.substr(k))) return true;
    return false;
  }
  if (name.empty()) return false;
  // "?" stands for exactly one character, so "A?" matches "AB" but not "A".
  const bool same = pattern[0] == '?' || std::tolower(static_cast<unsigned char>(pattern[0])) ==
                                             std::tolower(static_cast<unsigned char>(name[0]));
  return same && matchesPattern(pattern.substr(1), name.substr(1));
}

std::string upperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Resolves the name one component at a time, since each directory on the way may differ in case
// too. With "data/x.tra" and an existing DATA/X.TRA, path goes from "." to "DATA" to "DATA/X.TRA".
std::string hostPath(std::string_view dosName, int* error) {
  if (error) *error = dosOk;
  std::string path, rest;
  if (!splitDrive(dosName, path, rest)) {
    if (error) *error = dosPathNotFound;
    return rest;
  }
  size_t start = 0;
  while (start <= rest.size()) {
    size_t slash = rest.find('/', start);
    if (slash == std::string::npos) slash = rest.size();
    const std::string part = rest.substr(start, slash - start);
    start = slash + 1;
    // Empty parts come from leading, doubled or trailing slashes and are skipped; a leading one on
    // an absolute path sets the root first.
    if (part.empty()) {
      if (path.empty()) path = "/";
      continue;
    }
    const std::string dir = path.empty() ? "/" : path;
    // The error is recorded but the loop goes on, so the caller still gets a complete path. The
    // last component itself is not tested, as it may be a file yet to be created.
    if (!isDirectory(dir)) {
      if (error) *error = dosPathNotFound;
    }
    const std::string entry = findEntry(dir, part);
    // The root and "." are special cases so that the result holds neither "//X" nor "./X".
    path = (path.empty() || path == "/") ? "/" + entry : path == "." ? entry : path + "/" + entry;
  }
  if (path.empty() || path == ".") path = ".";
  return path;
}

int dosOpenRead(DosFile& file, std::string_view name) {
  int error;
  file.path = hostPath(name, &error);
  if (error) return error;
  file.fd = open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file.fd < 0) return openError(errno, file.path);
  struct stat st;
  // Opening a directory read-only succeeds on the host and only reading would fail, so it is
  // refused here. Resetting fd to -1 makes later calls see the file as not open.
  if (fstat(file.fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(file.fd);
    file.fd = -1;
    return dosAccessDenied;
  }
  return dosOk;
}

int dosCreate(DosFile& file, std::string_view name) {
  int error;
  file.path = hostPath(name, &error);
  if (error) return error;
  // An existing file loses its content here, before anything is written. The process umask reduces
  // mode 0666.
  file.fd = open(file.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (file.fd < 0) return openError(errno, file.path);
  return dosOk;
}

// Repeats read until size bytes are in or the end is reached, because a pipe or terminal may
// deliver less per call. Callers can thus take a short count as the end. On an error got stays 0,
// even if some bytes already reached the buffer.
int dosRead(DosFile& file, void* buffer, size_t size, size_t* got) {
  if (got) *got = 0;
  if (file.fd < 0) return dosFileNotOpen;
  size_t done = 0;
  while (done < size) {
    const ssize_t n = read(file.fd, static_cast<char*>(buffer) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return dosDiskReadError;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (got) *got = done;
  return dosOk;
}

int dosWrite(DosFile& file, const void* data, size_t size) {
  if (file.fd < 0) return dosFileNotOpen;
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(file.fd, static_cast<const char*>(data) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 counts as a failure too; otherwise the loop could run forever without
    // progress.
    if (n <= 0) return dosDiskWriteError;  // ENOSPC, EDQUOT, EFBIG, EIO, a short write
    done += static_cast<size_t>(n);
  }
  return dosOk;
}

int dosFlush(DosFile& file) {
  if (file.fd < 0) return dosFileNotOpen;
  // EINVAL and EROFS mean that the descriptor does not support syncing, as with a pipe or some
  // devices; that is not a write error.
  if (fsync(file.fd) != 0 && errno != EINVAL && errno != EROFS) return dosDiskWriteError;
  return dosOk;
}

int dosClose(DosFile& file) {
  if (file.fd < 0) return dosFileNotOpen;
  const int result = close(file.fd);
  // Cleared even when close reports an error, since the descriptor may already be reused by then.
  // A second dosClose returns dosFileNotOpen.
  file.fd = -1;
  return result != 0 && errno != EINTR ? dosDiskWriteError : dosOk;
}

int dosRename(std::string_view from, std::string_view to) {
  int error;
  const std::string source = hostPath(from, &error);
  if (error) return error;
  const std::string target = hostPath(to, &error);
  if (error) return error;
  // Checked first so that a missing source is classified by its own directory; errors from rename
  // itself are classified by the target's.
  if (!pathExists(source)) return openError(ENOENT, source);
  if (rename(source.c_str(), target.c_str()) != 0) return openError(errno, target);
  return dosOk;
}

int dosErase(std::string_view name) {
  int error;
  const std::string path = hostPath(name, &error);
  if (error) return error;
  if (isDirectory(path)) return dosAccessDenied;
  if (unlink(path.c_str()) != 0) return openError(errno, path);
  return dosOk;
}

// On a read error content keeps the blocks appended so far, so callers must look at the result
// before using it.
int dosReadFile(std::string_view name, std::string& content) {
  content.clear();
  DosFile file;
  if (const int error = dosOpenRead(file, name)) return error;
  char buffer[65536];
  for (;;) {
    size_t got;
    if (const int error = dosRead(file, buffer, sizeof buffer, &got)) {
      dosClose(file);
      return error;
    }
    content.append(buffer, got);
    // dosRead fills the buffer except at the end of the file. A file of exactly 65536 bytes
    // therefore takes a second pass, which gets 0 bytes.
    if (got < sizeof buffer) break;
  }
  return dosClose(file);
}

// Collects every match at once and lets dosFindNext hand them out, so files created or erased
// between calls do not alter a running search.
int dosFindFirst(std::string_view pattern, DosSearch& search, std::string& name) {
  search = DosSearch{};
  name.clear();
  std::string where(pattern);
  std::replace(where.begin(), where.end(), '\\', '/');
  size_t cut = where.rfind('/');
  // With no slash the drive's colon is the cut: "C:*.TRA" gives "C:" and "*.TRA". "DATA\*.TRA"
  // gives "DATA/" and "*.TRA".
  if (cut == std::string::npos && where.size() >= 2 && where[1] == ':') cut = 1;
  const std::string dirPart = cut == std::string::npos ? "" : where.substr(0, cut + 1);
  const std::string filePart = cut == std::string::npos ? where : where.substr(cut + 1);
  int error;
  const std::string dir = hostPath(dirPart.empty() ? "." : dirPart, &error);
  if (error || !isDirectory(dir)) return dosPathNotFound;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      struct stat st;
      const std::string entry = e->d_name;
      // stat follows links, so a link to a normal file is listed, while directories, devices and
      // dangling links are passed over.
      if (stat((dir + "/" + entry).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      if (matchesPattern(filePart, entry)) search.names.push_back(upperCase(entry));
    }
    closedir(d);
  }
  // readdir has no defined order; sorting makes the results repeatable.
  std::sort(search.names.begin(), search.names.end());
  return dosFindNext(search, name);
}

int dosFindNext(DosSearch& search, std::string& name) {
  // At the end name is left untouched, and further calls return the same code.
  if (search.next >= search.names.size()) return dosNoMoreFiles;
  name = search.names[search.next++];
  return dosOk;
}
