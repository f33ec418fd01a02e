// A fresh temporary directory that is the current directory for one test.
#pragma once
#include <string>

struct ScratchDir {
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string path;  // absolute
  std::string file(const std::string& name) const { return path + "/" + name; }
  // Writes `bytes` to a file of the directory; reads a whole file ("" if missing).
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string previous;
};
