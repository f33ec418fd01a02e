// Tests of the DOS-like files: name resolution, drives, errors, search.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "support/test_machine.h"

namespace fs = std::filesystem;

namespace {

// A scratch directory as the current directory and drive A:, removed afterwards.
struct FilesFixture : testing::Test {
  fs::path saved = fs::current_path();
  fs::path root = fs::temp_directory_path() / ("rovan_files_" + std::to_string(getpid()));
  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(root / "c");
    fs::create_directories(root / "a");
    fs::current_path(root / "c");
    setenv("ROVAN_DRIVE_A", (root / "a").c_str(), 1);
    unsetenv("ROVAN_DRIVE_B");
  }
  void TearDown() override {
    fs::current_path(saved);
    fs::permissions(root / "c", fs::perms::owner_all);
    fs::remove_all(root);
    unsetenv("ROVAN_DRIVE_A");
  }
  static void make(const fs::path& path, const std::string& content = "x") { std::ofstream(path) << content; }
};

// Verify a DOS name finds a file whose name differs only in case, on each drive.
TEST_F(FilesFixture, NamesResolveIgnoringCaseAndDrives) {
  make(root / "c" / "Traj1.tra", "c-drive");
  make(root / "a" / "port.ini", "a-drive");
  std::string content;
  EXPECT_EQ(dosReadFile("TRAJ1.TRA", content), 0);
  EXPECT_EQ(content, "c-drive");
  EXPECT_EQ(dosReadFile("c:traj1.TRA", content), 0);
  EXPECT_EQ(content, "c-drive");
  EXPECT_EQ(dosReadFile("A:PORT.INI", content), 0);
  EXPECT_EQ(content, "a-drive");
  EXPECT_EQ(hostPath("a:\\Port.Ini"), (root / "a" / "port.ini").string());
}

// Verify a new file keeps the name as written, and writing then reading round-trips.
TEST_F(FilesFixture, CreateWriteReadBack) {
  DosFile f;
  ASSERT_EQ(dosCreate(f, "NOUVEAU.TRA"), 0);
  EXPECT_EQ(dosWrite(f, "12\r\n", 4), 0);
  EXPECT_EQ(dosFlush(f), 0);
  EXPECT_EQ(dosClose(f), 0);
  EXPECT_TRUE(fs::exists(root / "c" / "NOUVEAU.TRA"));
  DosFile g;
  ASSERT_EQ(dosOpenRead(g, "nouveau.tra"), 0);
  char buffer[10];
  size_t got;
  EXPECT_EQ(dosRead(g, buffer, sizeof buffer, &got), 0);
  EXPECT_EQ(std::string(buffer, got), "12\r\n");
  EXPECT_EQ(dosClose(g), 0);
  EXPECT_EQ(dosClose(g), 103);
  EXPECT_EQ(dosRead(g, buffer, 1, &got), 103);
  EXPECT_EQ(dosWrite(g, "x", 1), 103);
}

// Verify host failures carry the DOS error numbers.
TEST_F(FilesFixture, ErrorNumbers) {
  fs::create_directories(root / "c" / "lecture");
  make(root / "c" / "lecture" / "old.tra");
  fs::permissions(root / "c" / "lecture", fs::perms::owner_read | fs::perms::owner_exec);
  // Root writes in any directory of its own, but not in /sys.
  const std::string readOnly = geteuid() == 0 ? "/sys/" : "LECTURE\\";
  DosFile f;
  EXPECT_EQ(dosOpenRead(f, "ABSENT.TRA"), 2);
  EXPECT_EQ(dosOpenRead(f, "NULLEPART\\X.TRA"), 3);
  EXPECT_EQ(dosCreate(f, "NULLEPART\\X.TRA"), 3);
  EXPECT_EQ(dosOpenRead(f, "B:X.TRA"), 3);  // drive B: not mapped
  EXPECT_EQ(dosCreate(f, readOnly + "NEW.TRA"), 5);
  EXPECT_EQ(dosOpenRead(f, "LECTURE"), 5);  // a directory is not a file
  EXPECT_EQ(dosErase("ABSENT.TRA"), 2);
  EXPECT_EQ(dosRename("ABSENT.TRA", "B.TRA"), 2);
  ASSERT_EQ(dosCreate(f, "/dev/full"), 0);
  EXPECT_EQ(dosWrite(f, "x", 1), 101);
  EXPECT_EQ(dosClose(f), 0);
}

// Verify rename replaces the target and erase removes the file.
TEST_F(FilesFixture, RenameAndErase) {
  make(root / "c" / "texte.txt", "neuf");
  make(root / "c" / "TEXTE.BAK", "vieux");
  EXPECT_EQ(dosRename("TEXTE.BAK", "AUTRE.BAK"), 0);
  EXPECT_EQ(dosRename("TEXTE.TXT", "autre.bak"), 0);  // replaces AUTRE.BAK
  std::string content;
  EXPECT_EQ(dosReadFile("AUTRE.BAK", content), 0);
  EXPECT_EQ(content, "neuf");
  EXPECT_EQ(dosErase("Autre.Bak"), 0);
  EXPECT_EQ(dosReadFile("AUTRE.BAK", content), 2);
}

// Verify find first / next: pattern ignoring case, sorted, normal files only.
TEST_F(FilesFixture, FindFirstAndNext) {
  for (const char* name : {"zeta.tra", "ALPHA.TRA", "Beta.Tra", "gamma.tdc", "long_nom_de_fichier.tra"})
    make(root / "c" / name);
  fs::create_directories(root / "c" / "DOSSIER.TRA");
  DosSearch search;
  std::string name, found;
  for (int error = dosFindFirst("C:*.TRA", search, name); error == 0; error = dosFindNext(search, name))
    found += name + " ";
  EXPECT_EQ(found, "ALPHA.TRA BETA.TRA LONG_NOM_DE_FICHIER.TRA ZETA.TRA ");
  EXPECT_EQ(dosFindNext(search, name), 18);
  EXPECT_EQ(dosFindFirst("?ETA.*", search, name), 0);
  EXPECT_EQ(name, "BETA.TRA");
  EXPECT_EQ(dosFindNext(search, name), 0);
  EXPECT_EQ(name, "ZETA.TRA");
  EXPECT_EQ(dosFindFirst("*.XYZ", search, name), 18);
  EXPECT_EQ(dosFindFirst("A:*.*", search, name), 18);
  EXPECT_EQ(dosFindFirst("NULLEPART\\*.TRA", search, name), 3);
}

}  // namespace
