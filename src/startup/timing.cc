#include "startup/timing.h"

#include <cmath>

#include "interface/robot_interface.h"
#include "platform/clock.h"
#include "startup/program_state.h"

// Counts the clock readings of one whole second: wait for a new second, then
// read until the next one shows (that reading counts too).
void calibrateTiming() {
  int32_t count = 0;
  int previous = readTimeOfDay().second;
  int now;
  while ((now = readTimeOfDay().second) == previous) {
  }
  previous = now;
  do {
    now = readTimeOfDay().second;
    ++count;
  } while (now == previous);
  // A machine making more readings than the 16-bit counter holds is capped.
  program.calibrationCount = int16_t(count > 32767 ? 32767 : count);
  program.stepDelayCount = stepDelayFor(program.speedFactor);
}

uint16_t stepDelayFor(int16_t speed) {
  long perSpeed = std::lround(program.calibrationCount / 300.0);
  return uint16_t(perSpeed * speed);
}

void applySpeed(int16_t speed) {
  program.stepDelayCount = stepDelayFor(speed);
  setStepTiming(portConfig.interfacePort, program.stepDelayCount);
}
