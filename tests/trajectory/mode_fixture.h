// What the mode tests share: a machine on the sensor card with the nominal
// calibration, and where the simulated arm stands.
#pragma once
#include <memory>
#include <string>

#include "interface/robot_interface.h"
#include "platform/ports.h"
#include "sim/arm.h"
#include "startup/program_state.h"
#include "startup/timing.h"
#include "support/test_machine.h"

// The simulated arm's offset from its start pose, as step counts.
inline AxisPositions simOffset() {
  AxisPositions p;
  for (int c = 0; c < 6; ++c) p[c] = int16_t(simArm().position[c] - simStartPose[c]);
  return p;
}

inline AxisPositions at(int16_t c0, int16_t c1, int16_t c2, int16_t c3, int16_t c4, int16_t c5) {
  return AxisPositions{{c0, c1, c2, c3, c4, c5}};
}

// A fresh machine on `keys`, calibrated (20000 readings a second), driving
// the sensor card at the global speed.
inline std::unique_ptr<TestMachine> calibratedMachine(const std::string& keys) {
  auto machine = std::make_unique<TestMachine>(keys);
  program.calibrationCount = 20000;
  assignInterfacePort(0x280);
  applySpeed(program.speedFactor);
  return machine;
}
