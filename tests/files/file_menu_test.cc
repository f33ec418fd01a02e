// The Lit/Sauve menu through the keyboard: the name entry, saving and
// loading both files, the confirmations, and what a disk error leaves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/trajectory_files.h"
#include "fixtures/five_points.h"
#include "interface/robot_interface.h"
#include "language/directives.h"
#include "platform/ports.h"
#include "screen/keys.h"
#include "startup/program_state.h"
#include "startup/timing.h"
#include "support/scratch_dir.h"
#include "support/test_machine.h"
#include "trajectory/store.h"

namespace {

// The file names of the current directory, sorted.
std::vector<std::string> filesHere() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string lines(std::initializer_list<const char*> values) {
  std::string out;
  for (const char* v : values) out += std::string(v) + "\r\n";
  return out;
}

// A fresh machine in a scratch directory with points 0..3 in the store.
struct FileMenu : testing::Test {
  ScratchDir dir;
  std::unique_ptr<TestMachine> machine;

  void start(const std::string& keys) {
    machine.reset();
    machine = std::make_unique<TestMachine>(keys);
    program.calibrationCount = 20000;
    assignInterfacePort(0x280);
    const int16_t values[4][11] = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                   {100, -20, 0, 0, 0, 5, 9999, 9999, 9999, 3, 10},
                                   {150, -20, 40, 0, 0, 5, 120, -80, 300, 0, 25},
                                   {150, 60, 40, -7, 7, 0, 9999, 9999, 9999, 12, 99}};
    for (int p = 0; p < 4; ++p) {
      TrajectoryPoint& t = trajectory.points[p];
      for (int c = 0; c < 6; ++c) t.position[c] = values[p][c];
      t.x = values[p][6], t.y = values[p][7], t.z = values[p][8], t.pause = values[p][9], t.speed = values[p][10];
    }
    trajectory.pointCount = 3;
    trajectory.loopPoint = 2;
    program.speedFactor = 25;
  }
};

// ESSAI.TRA of the store above, written out by hand: point 0 carries the
// loop point 2 and the default speed 25 in its y and z lines.
const std::string essaiTra =
    lines({"0", "0", "0", "0", "0", "0", "0", "2", "25", "0", "0"}) +
    lines({"100", "-20", "0", "0", "0", "5", "9999", "9999", "9999", "3", "10"}) +
    lines({"150", "-20", "40", "0", "0", "5", "120", "-80", "300", "0", "25"}) +
    lines({"150", "60", "40", "-7", "7", "0", "9999", "9999", "9999", "12", "99"});

// Verify a three-point trajectory saved as ESSAI gives ESSAI.TRA of 44 CR LF
// lines and an empty ESSAI.TDC (replacing an older one, since no directives
// are loaded), and loading it back gives the same store, loop point, speed
// and step timing.
TEST_F(FileMenu, SaveThreePointsAndLoadThemBack) {
  dir.write("ESSAI.TDC", fivePointsTdc());
  start("<F2>ESSAI<Enter>" "<F3>ESSAI<Enter>");
  fileMenu();
  EXPECT_TRUE(lastKeyIsEsc());
  EXPECT_EQ(filesHere(), (std::vector<std::string>{"ESSAI.TDC", "ESSAI.TRA"}));
  EXPECT_EQ(dir.read("ESSAI.TRA"), essaiTra);
  EXPECT_EQ(std::count(essaiTra.begin(), essaiTra.end(), '\n'), 44);
  EXPECT_EQ(dir.read("ESSAI.TDC"), "");
  EXPECT_EQ(trajectoryFileName, "ESSAI.TDC");

  Trajectory saved = trajectory;
  resetTrajectory();
  program.speedFactor = 10;
  applySpeed(10);
  fileMenu();
  EXPECT_EQ(trajectory.pointCount, 3);
  EXPECT_EQ(trajectory.currentPoint, 0);
  EXPECT_EQ(trajectory.loopPoint, 2);
  EXPECT_EQ(program.speedFactor, 25);
  for (int p = 0; p <= 3; ++p) EXPECT_EQ(trajectory.points[p], saved.points[p]) << "point " << p;
  EXPECT_EQ(program.stepDelayCount, stepDelayFor(25));
  EXPECT_EQ(robotInterface.stepDelayCount, stepDelayFor(25));
  EXPECT_FALSE(program.directivesLoaded);
  EXPECT_EQ(trajectoryFileName, "ESSAI.TDC");
}

// Verify the names typed and the files they give, with the entry's rules:
// at most 8 characters, an extension of at most three, Backspace starts
// again, no case conversion; control characters (Esc, Tab, Ctrl+letter) and
// extended keys (both their characters: F1 would be ";", Alt+N "1") are
// ignored and count neither towards the 8 nor towards the 30 kept.
TEST(FileNames, TypedNamesAndTheFilesSaved) {
  struct Case {
    const char* keys;
    std::vector<std::string> files;
  } cases[] = {
      {"ESSAI<Enter>", {"ESSAI.TDC", "ESSAI.TRA"}},
      {"essai<Enter>", {"essai.TDC", "essai.TRA"}},
      {"ESSAI.X<Enter>", {"ESSAI.TDC", "ESSAI.X"}},
      {"A.BCDEFG<Enter>", {"A.BCD", "A.TDC"}},
      {"ESSAIS123<Enter>" "B<Enter>", {"B.TDC", "B.TRA"}},
      {"<Enter>" "ESSAI<BS>" "C<Enter>", {"C.TDC", "C.TRA"}},
      {"ab<Esc><Enter>", {"ab.TDC", "ab.TRA"}},
      {"<Esc><Enter>" "D<Enter>", {"D.TDC", "D.TRA"}},
      {"A<F1>B<Enter>", {"AB.TDC", "AB.TRA"}},
      {"<A-N>N<Up><S-F1><Del><Enter>", {"N.TDC", "N.TRA"}},
      {"<Tab>T<C-Z>U<C-A><C-Q><C-S><C-C>V<Enter>", {"TUV.TDC", "TUV.TRA"}},
      {"ABCDEFGH<Esc><F2><Tab><Enter>", {"ABCDEFGH.TDC", "ABCDEFGH.TRA"}},
      {"ABCDEFG<F10>HI<Enter>" "E<Enter>", {"E.TDC", "E.TRA"}},
      {"X.<Esc>DA<C-Z>T<Enter>", {"X.DAT", "X.TDC"}},
      {"<F1><Enter>" "<Esc><BS>" "F<Enter>", {"F.TDC", "F.TRA"}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    TestMachine m(std::string("<F2>") + c.keys);
    trajectory.pointCount = 1;
    fileMenu();
    EXPECT_EQ(filesHere(), c.files) << c.keys;
  }
}

// Verify the prompt and the echo of the name: white on black from column 5
// of row 8, every character kept echoed as typed (the 30 kept, no control
// character, no extended key), a refused name erased.
TEST_F(FileMenu, PromptAndEchoOfTheName) {
  start("<F2>ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789<F1>");
  EXPECT_EQ(exitStatusOf([] { fileMenu(); }), 3);
  EXPECT_EQ(text(22, 8, 31), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123 ");
  EXPECT_EQ(cursorColumn(), 52);
  start("<F2>ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789<Enter>" "ab<Esc>c<F1><Tab><Enter>");
  fileMenu();
  EXPECT_EQ(text(5, 8, 17), "Nom du fichier : ");
  EXPECT_EQ(text(22, 8, 30), "abc" + std::string(27, ' '));
  EXPECT_EQ(screenCell(5, 8).attr, 0x0F);
  EXPECT_EQ(screenCell(23, 8).attr, 0x0F);
  EXPECT_FALSE(cursorVisible());
}

// Verify saving over an existing file asks first: N asks for another name,
// O replaces the file (the question is cleared once answered).
TEST_F(FileMenu, ExistingFileIsReplacedOnlyWhenConfirmed) {
  struct Case {
    const char* keys;
    const char* autre;  // content of AUTRE.TRA afterwards
    bool essaiReplaced;
  } cases[] = {{"<F2>ESSAI<Enter>N" "AUTRE<Enter>", "new", false}, {"<F2>ESSAI<Enter>O", "", true}};
  for (const Case& c : cases) {
    std::filesystem::remove("AUTRE.TRA");
    dir.write("ESSAI.TRA", "old\r\n");
    start(c.keys);
    fileMenu();
    EXPECT_EQ(dir.read("ESSAI.TRA") == essaiTra, c.essaiReplaced) << c.keys;
    EXPECT_EQ(dir.read("AUTRE.TRA") == essaiTra, std::string(c.autre) == "new") << c.keys;
  }
}

// Verify a trajectory cannot be named with the directive file's extension,
// which would write the directives over it: the name is asked again.
TEST_F(FileMenu, DirectiveExtensionIsRefusedForATrajectory) {
  start("<F2>ES.TDC<Enter>" "x" "ES<Enter>");
  fileMenu();
  EXPECT_EQ(dir.read("ES.TRA"), essaiTra);
  EXPECT_EQ(dir.read("ES.TDC"), "");
  EXPECT_EQ(filesHere(), (std::vector<std::string>{"ES.TDC", "ES.TRA"}));
  start("<F2>es.tdc<Enter>");  // the script ends at the alert
  EXPECT_EQ(exitStatusOf([] { fileMenu(); }), 3);
  EXPECT_NE(row(21).find("Une trajectoire ne peut pas porter l'extension TDC. !!!"), std::string::npos);
}

// Verify saving without a trajectory only alerts, and the key that
// dismisses the alert is left for the main menu.
TEST_F(FileMenu, NothingToSave) {
  start("<F2><F5>");
  trajectory.pointCount = 0;
  fileMenu();
  EXPECT_NE(row(21).find(" Il n'ya pas de trajectoire en cours. !!!"), std::string::npos);
  EXPECT_TRUE(filesHere().empty());
  EXPECT_TRUE(lastKeyIsEsc());
  readKeyCode();
  EXPECT_TRUE(lastKeyIs(keyF5));
}

// Verify a save that the disk refuses half-way leaves the earlier files byte
// for byte, no stray file, the trajectory in memory and the program running,
// with an alert giving the error number. Running as root, permission bits do
// not stop writes, so the refusal is a file-size limit (RLIMIT_FSIZE) that
// makes every write past 10 bytes fail, as a full disk does.
TEST_F(FileMenu, FailedWriteLeavesTheEarlierFiles) {
  const std::string earlierTra = lines({"1", "2", "3", "4", "5", "6", "7", "0", "10", "0", "0"});
  const std::string earlierTdc(546, '\x01');
  dir.write("ESSAI.TRA", earlierTra);
  dir.write("ESSAI.TDC", earlierTdc);
  start("<F2>ESSAI<Enter>O<Enter>");
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 10;
  auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  fileMenu();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(dir.read("ESSAI.TRA"), earlierTra);
  EXPECT_EQ(dir.read("ESSAI.TDC"), earlierTdc);
  EXPECT_EQ(filesHere(), (std::vector<std::string>{"ESSAI.TDC", "ESSAI.TRA"}));
  EXPECT_NE(row(21).find(" Sauvegarde impossible (erreur 101) : les fichiers sont inchangés. !!!"),
            std::string::npos);
  EXPECT_EQ(trajectory.pointCount, 3);
  EXPECT_TRUE(lastKeyIsEsc());
}

// Verify names the file system refuses end in an alert with the error
// number and leave no file: a path through a regular file, a drive without
// a directory, the parent directory's name.
TEST_F(FileMenu, RefusedNamesAlertWithTheirNumber) {
  struct Case {
    const char* name;
    int error;
  } cases[] = {{"F\\X", 3}, {"B:X", 3}, {"..", 5}};
  for (const Case& c : cases) {
    dir.write("F", "a regular file");
    unsetenv("ROVAN_DRIVE_B");
    start(std::string("<F2>") + c.name + "<Enter><Enter>");
    fileMenu();
    EXPECT_NE(row(21).find("Sauvegarde impossible (erreur " + std::to_string(c.error) + ")"), std::string::npos)
        << c.name << ": " << row(21);
    EXPECT_EQ(filesHere(), std::vector<std::string>{"F"}) << c.name;
    EXPECT_TRUE(lastKeyIsEsc());
  }
}

// Verify a save that finds no free temporary name beside its files (as in
// a directory that cannot be searched, where every name answers "access
// denied") is refused with error 5 instead of looking for ever, and leaves
// the earlier file as it was.
TEST_F(FileMenu, NoTemporaryNameRefusesTheSave) {
  for (int n = 0; n < 1000; ++n) std::filesystem::create_directory("ROVAN" + std::to_string(n) + ".$$$");
  dir.write("ESSAI.TRA", "old\r\n");
  start("<F2>ESSAI<Enter>O<Enter>");
  fileMenu();
  EXPECT_NE(row(21).find(" Sauvegarde impossible (erreur 5) : les fichiers sont inchangés. !!!"), std::string::npos)
      << row(21);
  EXPECT_EQ(dir.read("ESSAI.TRA"), "old\r\n");
  EXPECT_FALSE(dir.exists("ESSAI.TDC"));
  EXPECT_EQ(filesHere().size(), 1001u);
}

}  // namespace

namespace {

// Verify loading a hand-made pair fills the store and the directive table
// as the files say, and sets directivesLoaded.
TEST_F(FileMenu, LoadsAHandMadePairWithDirectives) {
  dir.write("FIVE.TRA", fivePointsTra());
  dir.write("FIVE.TDC", fivePointsTdc());
  start("<F3>OFIVE<Enter>" "<F2>COPIE<Enter>");
  fileMenu();
  EXPECT_EQ(trajectory.pointCount, 5);
  EXPECT_EQ(trajectory.points[4].position[0], 80);
  EXPECT_EQ(trajectory.points[4].pause, 4);
  EXPECT_EQ(program.speedFactor, 10);
  EXPECT_TRUE(program.directivesLoaded);
  const PointDirectives& d = directiveTable[2];
  EXPECT_TRUE(d.defined);
  EXPECT_EQ(d.tempo, 10);
  EXPECT_EQ(d.passCount, 2);
  ASSERT_NE(d.passageDirective, nullptr);
  EXPECT_EQ(d.passageDirective->thenTarget, 1);
  ASSERT_NE(d.mainDirective, nullptr);
  EXPECT_EQ(d.mainDirective->thenOrMask, 0x0008);
  for (int p : {0, 1, 3, 4, 5}) EXPECT_FALSE(directiveTable[p].defined) << p;
  // Saved again under another name, both files come out identical.
  fileMenu();
  EXPECT_EQ(dir.read("COPIE.TRA"), fivePointsTra());
  EXPECT_EQ(dir.read("COPIE.TDC"), fivePointsTdc());
}

// Verify what a load leaves when it cannot complete: a refused confirmation
// changes nothing; a missing file alerts and shows the menu again; a
// truncated directive file alerts with error 100 and leaves the trajectory
// and the directives as they were; a missing directive file leaves the
// table alone but no longer executable.
TEST_F(FileMenu, LoadsThatCannotComplete) {
  struct Case {
    const char* what;
    const char* keys;
    std::string tdc;  // "-": no directive file
    const char* alert;
    int16_t pointCount;
    bool directivesLoaded;
  } cases[] = {
      {"refused", "<F3>N", fivePointsTdc(), nullptr, 3, true},
      {"missing", "<F3>OABSENT<Enter><Esc>", fivePointsTdc(), nullptr, 3, true},
      {"truncated TDC", "<F3>OFIVE<Enter><Enter>", fivePointsTdc() + fivePointsTdc().substr(0, 100),
       " Lecture impossible (erreur 100) : la trajectoire est inchangée. !!!", 3, true},
      {"no TDC", "<F3>OFIVE<Enter>", "-", nullptr, 5, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("FIVE.TDC");
    dir.write("FIVE.TRA", fivePointsTra());
    if (c.tdc != "-") dir.write("FIVE.TDC", c.tdc);
    start(c.keys);
    program.directivesLoaded = true;
    directiveTable[7].defined = true;
    directiveTable[7].tempo = 3;
    fileMenu();
    if (c.alert) {
      EXPECT_NE(row(21).find(c.alert), std::string::npos) << c.what << ": " << row(21);
    }
    EXPECT_EQ(trajectory.pointCount, c.pointCount) << c.what;
    EXPECT_EQ(program.directivesLoaded, c.directivesLoaded) << c.what;
    EXPECT_EQ(directiveTable[7].tempo, 3) << c.what;
    EXPECT_FALSE(directiveTable[2].defined) << c.what;
    EXPECT_TRUE(lastKeyIsEsc()) << c.what;
  }
}

// Verify a missing file brings the Lit/Sauve menu back, whose first key is
// the one that dismissed the alert.
TEST_F(FileMenu, MissingFileShowsTheMenuAgain) {
  dir.write("FIVE.TRA", fivePointsTra());
  start("<F3>OABSENT<Enter>");
  EXPECT_EQ(exitStatusOf([] { fileMenu(); }), 3);  // the script ends at the alert
  EXPECT_NE(row(21).find(" Ce fichier n'existe pas. !!!"), std::string::npos);
  start("<F3>OABSENT<Enter>" "<F3>OFIVE<Enter>");
  fileMenu();
  EXPECT_EQ(trajectory.pointCount, 5);
}

}  // namespace
