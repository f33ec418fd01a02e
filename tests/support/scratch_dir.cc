/*
 * Gives a test its own empty temporary directory as the current one, then returns to the previous
 * directory and deletes it with its contents.
 */
#include "support/scratch_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

ScratchDir::ScratchDir() {
  previous = std::filesystem::current_path().string();
  std::string pattern = (std::filesystem::temp_directory_path() / "rovan-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  path = pattern;
  std::filesystem::current_path(path);
}

ScratchDir::~ScratchDir() {
  // The error_code overloads keep the destructor from throwing.
  std::error_code ignored;
  std::filesystem::current_path(previous, ignored);
  // Without owner rights, a directory that a test made read-only could not be emptied.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary);
  out << bytes;
}

std::string ScratchDir::read(const std::string& name) const {
  // A missing file reads as an empty string; exists tells the two apart.
  std::ifstream in(file(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool ScratchDir::exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
