// Trajectory files: the Lit/Sauve menu, the file-name entry, saving and
// loading a trajectory with its directives (formats: files/trajectory_format.h).
//
// Saving never destroys what was on disk: both files are written under
// temporary names beside their targets and renamed over them only once both
// are complete. Loading reads and checks both files whole before anything
// in memory changes. A disk error is an alert with its DOS number; the
// program goes on with the trajectory as it was.
#pragma once
#include <string>
#include <vector>

#include "files/safe_save.h"
#include "files/trajectory_format.h"

// The name typed by the operator, always with an extension (at most 12
// characters); after a save or a load, the directive file's name.
extern std::string trajectoryFileName;

// F4 of the main menu: F1 catalogue, F2 save, F3 load, Esc back. Returns
// with lastKey = Esc.
void fileMenu();

// "Nom du fichier : " on row 8: sets trajectoryFileName from 1 to 8 typed
// characters; NAME becomes NAME.TRA, a name with a "." keeps at most three
// characters after it. Backspace starts the entry again; control characters
// and extended keys are ignored and not echoed, and only the first 30
// characters typed are kept.
void askFileName();

// F2: asks a name (confirming an overwrite) and saves both files.
void saveTrajectory();
// Adds the directive file of trajectoryFileName to the files of a save and
// makes trajectoryFileName its name: the records of the defined points
// 0..pointCount, or nothing when no directives are loaded.
void saveDirectives(std::vector<PendingFile>& files);

// F3: asks a name and loads both files. Returns false when the file does
// not exist: the Lit/Sauve menu then starts over.
bool loadTrajectory();

// The records of a directive file, read and checked before they are stored.
struct DirectiveFileContents {
  bool present = false;  // the file exists
  std::vector<DirectiveFileRecord> records;
};
// Reads the directive file of trajectoryFileName (whose name it takes);
// returns 0 or the DOS error number (100 for a truncated record).
int readDirectives(DirectiveFileContents& contents);
// Stores what readDirectives found: directivesLoaded becomes false, and when
// the file exists the table is cleared, filled, and directivesLoaded set as
// soon as one record was read. Without the file the table is not touched.
void loadDirectives(const DirectiveFileContents& contents);

// "NAME.EXT" -> "NAME.TDC": the characters up to and including the first ".".
std::string directiveFileName(const std::string& name);
