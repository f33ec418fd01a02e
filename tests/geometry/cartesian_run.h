// A fresh emulated PC set up for the Cartesian paths: the sensor card at
// 0x280, POSITION.INI noted as present, and the simulated arm's start pose
// taken as the position of the point the arm stands at.
#pragma once
#include <sstream>
#include <string>

#include "interface/robot_interface.h"
#include "platform/ports.h"
#include "sim/arm.h"
#include "startup/program_state.h"
#include "support/test_machine.h"

struct CartesianRun {
  explicit CartesianRun(const std::string& keys) : machine(keys) {
    portConfig.sensorsEnabled = true;
    program.positionFilePresent = true;
    assignInterfacePort(0x280);
    setStepTiming(0x280, 1);
    for (int c = 0; c < 6; ++c) start[c] = simArm().position[c];
    machine.trace();
  }

  // Steps the arm really made on channel c since the start, with their sign.
  int moved(int c) const { return int(simArm().position[c] - start[c]); }
  bool movedBy(const AxisPositions& delta) const {
    for (int c = 0; c < 6; ++c)
      if (moved(c) != delta[c]) return false;
    return true;
  }

  // Moves started since the last call: each begins with a direction latch.
  int movesTraced() {
    std::istringstream lines(machine.trace());
    int latches = 0;
    for (std::string line; std::getline(lines, line);) {
      unsigned value = 0;
      if (line.rfind("out 0280 ", 0) == 0 && std::sscanf(line.c_str() + 9, "%x", &value) == 1 &&
          (value & 0x80))
        ++latches;
    }
    return latches;
  }

  TestMachine machine;
  int32_t start[6] = {};
};

inline AxisPositions difference(const AxisPositions& to, const AxisPositions& from) {
  AxisPositions d;
  for (int c = 0; c < 6; ++c) d[c] = int16_t(to[c] - from[c]);
  return d;
}

// Key scripts of complete entries, and the counts they convert to (no corrections).
inline const std::string entryA = "200<Enter>0<Enter>100<Enter>90<Enter>1000<Enter>";
inline const AxisPositions countsA{{-3679, -1846, 1846, 3203, 0, 1000}};
inline const std::string entryB = "100<Enter>200<Enter>50<Enter>45<Enter>0<Enter>";
inline const AxisPositions countsB{{-6038, 608, 3907, 1601, 0, 0}};
inline const std::string entryOutOfReach = "100<Enter>50<Enter>0<Enter>0<Enter>0<Enter>";
