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

// A larger speed value is a slower move. The count is held at the longest
// 16-bit delay rather than cut to its low bits, where a speed pushed up by
// repeated global changes would come back round as a fast one.
uint16_t stepDelayFor(int16_t speed) {
  long delay = std::lround(program.calibrationCount / 300.0) * speed;
  return uint16_t(delay < 0 ? 0 : delay > 0xFFFF ? 0xFFFF : delay);
}

void applySpeed(int16_t speed) {
  program.stepDelayCount = stepDelayFor(speed);
  setStepTiming(portConfig.interfacePort, program.stepDelayCount);
}
