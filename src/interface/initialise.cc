#include "interface/initialise.h"

#include <string>

#include "interface/card_map.h"
#include "interface/robot_interface.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/ports.h"
#include "screen/dialogs.h"
#include "screen/keys.h"
#include "screen/layout.h"
#include "startup/program_state.h"
#include "startup/record_file.h"
#include "trajectory/manual.h"
#include "trajectory/store.h"

namespace {

// Names of the sensed channels, as the jog screen's legend calls them.
const char* const channelNames[channelCount] = {"Base", "Epaule", "Coude", "Poignet", "", "Doigt"};

long passesSinceKeyCheck = 0;

// Between search passes: true when the operator typed Esc. Only an Esc is
// taken from the keyboard; any other key stays for the next key wait. A key
// script's keys are typed at the program's key waits, not during a search
// (else "<F1><Esc>" would stop the search instead of leaving the menu).
bool escapeTyped() {
  if (++passesSinceKeyCheck < referenceKeyCheckPasses) return false;
  passesSinceKeyCheck = 0;
  if (machineHeadless() || peekChar() != keyEsc) return false;
  readChar();
  return true;
}

// findReference with the Esc check; true when every sensed channel's sensor changed.
bool runSearch() {
  bool (*const previousAbort)() = robotInterface.referenceAbort;
  robotInterface.referenceAbort = escapeTyped;
  passesSinceKeyCheck = 0;
  const bool finished = findReference();
  robotInterface.referenceAbort = previousAbort;
  return finished;
}

int16_t wordAt(const uint8_t* bytes) { return int16_t(bytes[0] | bytes[1] << 8); }

// The first record of POSITION.INI; every file error ends the program.
void readPositionFile() {
  uint8_t record[positionRecordSize];
  readFirstRecord(positionFileName, record, sizeof record);
  for (int i = 0; i < 5; ++i) program.referenceCorrections[i] = double(wordAt(record + 2 * i));
  program.handOpening = wordAt(record + 10);
}

// The automatic initialisation of F1: a second search when channel 0's
// sensor is active after the first, so that channel 0 always leaves its
// active zone rising.
bool referenceAutomatically() {
  program.autoReferenced = false;
  if (!autoInitialise()) return false;
  if ((portIn(portConfig.interfacePort) & sensorBit(channelBase)) && !autoInitialise()) return false;
  program.autoReferenced = true;
  return true;
}

// The channels whose sensors never changed during the last search, as text.
std::string unchangedSensors() {
  std::string names;
  for (int c = 0; c < channelCount; ++c) {
    if (!(robotInterface.referencePending & sensedChannels & sensorBit(c))) continue;
    if (!names.empty()) names += ", ";
    names += channelNames[c];
  }
  return names;
}

void reportUnfinishedSearch() {
  const std::string names = unchangedSensors();
  showAlertText("L'initialisation automatique n'a pas abouti",
                names.empty() ? std::string() : "Capteurs restés sans changement : " + names);
}

// Waits on the choice of bar 1 for F1, F2 or Esc; other keys are ignored.
void readInitialisationChoice() {
  do readKeyCode();
  while (!(lastKeyIsEsc() || lastKeyIs(keyF1) || lastKeyIs(keyF2)));
}

// The initialisation screen of the sensor-equipped card.
void chooseInitialisation() {
  for (;;) {
    drawKeyBar(1);
    showTitle(0);
    readInitialisationChoice();
    if (lastKeyIs(keyF1)) {
      if (referenceAutomatically()) return;
      reportUnfinishedSearch();
    } else if (lastKeyIs(keyF2)) {
      program.autoReferenced = false;
      manualInitialisation(false);
      return;
    } else {
      return;  // Esc
    }
  }
}

}  // namespace

void initialiseArm() {
  if (portConfig.sensorsEnabled) {
    chooseInitialisation();
  } else {
    program.autoReferenced = false;
    manualInitialisation(true);
  }
  if (!program.targetReachable) lastKey.code = 0;
}

bool autoInitialise() {
  clearArea(messageArea);
  setColours(31, 0);
  writeAt(5, 21, "Initialisation automatique du robot ...");
  setNormalColours();
  refreshDisplay();  // the search takes seconds: show the message now
  if (!runSearch()) return false;
  if (program.positionFilePresent) readPositionFile();
  return true;
}

void manualInitialisation(bool withTitle) {
  program.manualReferencing = true;
  clearStartPoint();
  drawKeyBar(16);
  if (withTitle) showTitle(0);
  drawJogScreen();
  showPause();
  manualControl();
  clearArea(workArea);
  lastKey.code = 0;
  program.manualReferencing = false;
  program.autoReferenced = false;
}
