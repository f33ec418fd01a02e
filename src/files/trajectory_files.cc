#include "files/trajectory_files.h"

#include <algorithm>
#include <cctype>

#include "files/catalogue.h"
#include "language/directives.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "screen/dialogs.h"
#include "screen/keys.h"
#include "screen/layout.h"
#include "startup/program_state.h"
#include "startup/startup.h"
#include "startup/timing.h"
#include "trajectory/store.h"

std::string trajectoryFileName;

namespace {

constexpr int titleFiles = 12, titleSave = 13, titleLoad = 14;
constexpr int keyBarFiles = 8;
constexpr int alertNoTrajectory = 0, alertNoSuchFile = 6;
constexpr int phraseWillBeErased = 1, phraseConfirm = 3, phraseFileExists = 5;

constexpr int nameRow = 8, promptColumn = 5, nameColumn = 22;
constexpr size_t longestTyped = 30;  // characters kept from the typing
constexpr size_t longestName = 8;    // characters accepted as a name

// A name the host can hold: DOS names end at a NUL, which must not silently
// name another file.
bool fileThere(const std::string& name) { return name.find('\0') == std::string::npos && fileExists(name); }

// A disk error, as the alerts look, with its DOS number. The key that
// dismisses it is taken, so that it does not act again in the main menu.
void showDiskError(const std::string& before, int error, const std::string& after) {
  drawAlertText(before + std::to_string(error) + after);
  readKeyCode();
}

// Reads the text file whole (up to point 1000) before anything changes.
int readTrajectoryText(const std::string& name, TrajectoryTextReader& reader) {
  DosFile file;
  if (const int error = dosOpenRead(file, name)) return error;
  char buffer[4096];
  for (;;) {
    size_t got = 0;
    if (const int error = dosRead(file, buffer, sizeof buffer, &got)) {
      dosClose(file);
      return error;
    }
    reader.feed(std::string_view(buffer, got));
    if (got < sizeof buffer || reader.full()) break;
  }
  reader.finish();
  return dosClose(file);
}

// The points read replace points 0..n-1; later points keep what they held.
void storeTrajectory(const std::vector<TrajectoryPoint>& points) {
  Trajectory& t = trajectory;
  for (size_t i = 0; i < points.size(); ++i) t.points[i] = points[i];
  t.pointCount = int16_t(points.size() - 1);
  t.currentPoint = 0;
  t.loopPoint = t.points[0].y;
  program.speedFactor = t.points[0].z;
}

void echo(uint8_t ch) { writeText(std::string(1, char(ch))); }

// One attempt at typing a name; false when it must start again. A file name
// never holds a control character: Esc, Tab, Ctrl+letter and the like are
// ignored, and so is an extended key as a whole (its 0 and its scan code),
// so that F1 does not type ";".
bool typeName(std::string& name) {
  name.clear();
  setCursorShape(0, 31);
  writeAt(promptColumn, nameRow, "Nom du fichier : " + std::string(longestTyped, ' '));
  gotoXY(nameColumn, nameRow);
  for (;;) {
    const uint8_t ch = readChar();
    if (ch == 0) {
      readChar();
      continue;
    }
    if (ch == keyEnter) {
      echo(ch);
      break;
    }
    if (ch == keyBackspace) {
      echo(ch);
      name.clear();
      break;
    }
    if (ch < ' ' || name.size() >= longestTyped) continue;
    echo(ch);
    name += char(ch);
  }
  return !name.empty() && name.size() <= longestName;
}

}  // namespace

// DOS names are the same file whatever their letters' case.
bool sameFileName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

std::string directiveFileName(const std::string& name) {
  const size_t dot = name.find('.');
  return (dot == std::string::npos ? name + "." : name.substr(0, dot + 1)) + "TDC";
}

void askFileName() {
  setHighColours();
  std::string name;
  while (!typeName(name)) {
  }
  const size_t dot = name.find('.');
  trajectoryFileName = dot == std::string::npos ? name + ".TRA" : name.substr(0, dot + 4);
  setCursorShape(31, 31);
  setNormalColours();
}

void fileMenu() {
  bool again;
  do {
    again = false;
    clearArea(workArea);
    drawKeyBar(keyBarFiles);
    do {
      showTitle(titleFiles);
      readExtendedKey();
      if (lastKeyIs(keyF1)) {
        showCatalogue();
      } else if (lastKeyIs(keyF2)) {
        saveTrajectory();
        lastKey = KeyCode{keyEsc, true};
      } else if (lastKeyIs(keyF3)) {
        again = !loadTrajectory();
        if (!again) lastKey = KeyCode{keyEsc, true};
      }
    } while (!again && !lastKeyIsEsc());
  } while (again);
  lastKey = KeyCode{keyEsc, true};
}

void saveTrajectory() {
  Trajectory& t = trajectory;
  showTitle(titleSave);
  clearArea(messageArea);
  if (t.pointCount == 0) {
    showMessage(alertNoTrajectory);
    return;
  }
  for (;;) {
    askFileName();
    // The directive file takes the extension TDC: a trajectory named so
    // would be written over by its own directives.
    if (sameFileName(trajectoryFileName, directiveFileName(trajectoryFileName))) {
      drawAlertText("Une trajectoire ne peut pas porter l'extension TDC.");
      readKeyCode();
      clearArea(messageArea);
      continue;
    }
    if (!fileThere(trajectoryFileName)) break;
    confirmYesNo(phraseFileExists, phraseConfirm);
    const bool overwrite = confirmed();
    clearArea(messageArea);
    if (overwrite) break;
  }
  t.points[0].y = t.loopPoint;
  t.points[0].z = program.speedFactor;
  std::vector<PendingFile> files{{trajectoryFileName, formatTrajectoryText(t.points, t.pointCount)}};
  saveDirectives(files);
  if (const int error = saveFilesSafely(files))
    showDiskError("Sauvegarde impossible (erreur ", error, ") : les fichiers sont inchangés.");
}

void saveDirectives(std::vector<PendingFile>& files) {
  trajectoryFileName = directiveFileName(trajectoryFileName);
  std::string records;
  if (program.directivesLoaded) records = formatDirectiveFile(directiveTable, trajectory.pointCount);
  files.push_back({trajectoryFileName, records});
}

bool loadTrajectory() {
  showTitle(titleLoad);
  if (trajectory.pointCount != 0) {
    confirmYesNo(phraseWillBeErased, phraseConfirm);
    if (!confirmed()) return true;
  }
  clearArea(messageArea);
  askFileName();
  if (!fileThere(trajectoryFileName)) {
    showMessage(alertNoSuchFile);
    return false;
  }
  TrajectoryTextReader text;
  int error = readTrajectoryText(trajectoryFileName, text);
  trajectoryFileName = directiveFileName(trajectoryFileName);
  DirectiveFileContents directives;
  if (!error) error = readDirectives(directives);
  if (error) {
    showDiskError("Lecture impossible (erreur ", error, ") : la trajectoire est inchangée.");
    return true;
  }
  storeTrajectory(text.points);
  applySpeed(program.speedFactor);
  loadDirectives(directives);
  return true;
}

int readDirectives(DirectiveFileContents& contents) {
  trajectoryFileName = directiveFileName(trajectoryFileName);
  contents = DirectiveFileContents{};
  if (!fileThere(trajectoryFileName)) return dosOk;
  DosFile file;
  if (const int error = dosOpenRead(file, trajectoryFileName)) return error;
  contents.present = true;
  uint8_t record[directiveRecordSize];
  // Records after the 1001st can only land above point 1000: not read.
  while (contents.records.size() <= size_t(lastDirectivePoint)) {
    size_t got = 0;
    int error = dosRead(file, record, sizeof record, &got);
    if (!error && got != 0 && got < sizeof record) error = dosDiskReadError;  // a truncated record
    if (error) {
      dosClose(file);
      return error;
    }
    if (got == 0) break;
    contents.records.push_back(loadDirectiveRecord(record));
  }
  return dosClose(file);
}

void loadDirectives(const DirectiveFileContents& contents) {
  program.directivesLoaded = false;
  if (!contents.present) return;
  clearDirectives();
  storeDirectiveRecords(contents.records, directiveTable);
  program.directivesLoaded = !contents.records.empty();
}
