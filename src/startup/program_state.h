// Program-wide settings: one instance each, reset together at start-up and
// by tests (resetProgramState).
#pragma once
#include <cstdint>
#include <string>

// The ports the program talks to.
struct PortConfig {
  uint16_t inputPort = 0x300;        // general-purpose inputs of the language
  uint16_t outputPort = 0x300;       // general-purpose outputs of the language
  std::string inputPortText = "$300";   // as typed after -E
  std::string outputPortText = "$300";  // as typed after -S
  uint16_t interfacePort = 0x280;    // robot interface, from PORT.INI
  bool sensorsEnabled = false;       // true exactly when interfacePort is 0x280
};

// Settings that live for the whole run and that several modes share.
struct ProgramState {
  int16_t calibrationCount = 0;   // clock readings per second, measured at start-up
  int16_t speedFactor = 10;       // global speed of the trajectory (delay multiplier)
  uint16_t stepDelayCount = 0;    // busy-wait turns of one step delay
  uint16_t inputState = 0xFFFF;   // complement of the input port's byte (1 = line on)
  uint16_t outputState = 0;       // low byte = the eight general-purpose outputs
  bool withInputsOutputs = false; // playback runs the directives ("Avec les E/S")
  bool directivesLoaded = false;  // the directive table holds a complete set
  int16_t stepIncrement = 100;    // steps of one jog key: 1, 10, 100 or 1000
  int16_t cycleCount = 0;         // playback cycles asked for
  int16_t cycleNumber = 0;        // playback cycle being run
  int16_t statusPause = 0;        // pause shown by the status field
  bool cartesianTeaching = false; // F1 teaches by Cartesian entry
  bool manualReferencing = false; // the manual initialisation's jog loop runs
  bool autoReferenced = false;    // the last initialisation was automatic
  bool positionFilePresent = false;   // POSITION.INI existed at start-up
  double referenceCorrections[5] = {};  // fields 1-5 of POSITION.INI
  int16_t handOpening = 0;        // field 6 of POSITION.INI, or the typed opening
  bool targetReachable = true;    // the last Cartesian target could be reached
  int16_t gripWatch = 0;          // non-zero: the next close stops on the grip sensor
  int16_t stepsDone = 0;          // steps the last single-axis move made
};

extern PortConfig portConfig;
extern ProgramState program;

// Back to the state of a fresh start (tests call this between cases).
void resetProgramState();
