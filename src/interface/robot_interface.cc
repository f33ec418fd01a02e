/*
 * Drives the card by writing strobe bytes to one port and spinning between writes; the sensor byte
 * is the only feedback. setStepTiming must run first, since every pulse uses the port and delay
 * count kept in robotInterface. A motion latches its directions, then sends step pulses:
 * moveSingleAxis ramps its speed, moveAllAxes interleaves the channels, and findReference steps
 * until the sensors change.
 */
#include "interface/robot_interface.h"

#include "interface/card_map.h"
#include "platform/clock.h"
#include "platform/ports.h"

RobotInterface robotInterface;

namespace {

// The three busy waits between port writes.
inline void stepDelay() {
  spin(robotInterface.stepDelayCount == 0 ? longestStepDelay : robotInterface.stepDelayCount);
}
inline void shortDelay() { spin(shortDelayTurns); }
inline void out(uint8_t value) { portOut(robotInterface.port, value); }
inline uint8_t in() { return portIn(robotInterface.port); }

constexpr uint16_t rampStart = 950;        // turns before the second step
constexpr uint16_t rampCruise = 500;       // shortest ramp wait
// The 450 turns between start and cruise divide evenly by 15, so the ramp lands exactly on 500
// after 30 steps; the cruise test is an inequality against that one value and would run past it
// otherwise.
constexpr uint16_t rampStep = 15;          // change per step

}  // namespace

void setStepTiming(uint16_t port, uint16_t delayCount) {
  robotInterface.port = port;
  robotInterface.stepDelayCount = delayCount;
}

void setMoveFeedback(int16_t& gripWatch, int16_t& stepsDone) {
  // The addresses are kept, so both variables must outlive every later moveSingleAxis call.
  robotInterface.gripWatch = &gripWatch;
  robotInterface.stepsDone = &stepsDone;
}

void sendStartPulse() {
  out(startPulseByte);
  out(0);
}

// Jog of one channel (or of two together), with an acceleration ramp:
//
//   ramp wait  950 ─┐                                     ┌─ 950+
//                    └──15 less a step──┐ 500 ┌──15 more──┘
//                      (first 30 steps)  cruise  (last 30, or 5 when N <= 10)
void moveSingleAxis(uint8_t firstStep, uint8_t secondStep, uint8_t directionMask, int16_t steps) {
  int16_t dummy = 0;
  int16_t& stepsDone = robotInterface.stepsDone ? *robotInterface.stepsDone : dummy;
  int16_t& gripWatch = robotInterface.gripWatch ? *robotInterface.gripWatch : dummy;
  // A zero or negative count sends nothing, not even the direction latch; direction comes from
  // directionMask alone.
  if (steps < 1) {
    stepsDone = 0;
    return;
  }
  int16_t remaining = steps;
  stepsDone = steps;
  uint16_t ramp = rampStart;
  const uint16_t threshold = steps > 10 ? 30 : 5;

  shortDelay();
  out(directionMask | directionStrobe);
  stepDelay();
  shortDelay();
  shortDelay();
  shortDelay();
  out(directionMask & dataBits);
  stepDelay();
  shortDelay();
  stepDelay();
  out(0);
  shortDelay();

  for (;;) {
    out(firstStep);
    stepDelay();
    out(firstStep & dataBits);
    stepDelay();
    shortDelay();
    out(0);
    shortDelay();
    out(secondStep);
    stepDelay();
    out(secondStep & dataBits);
    stepDelay();
    out(0);

    if (--remaining == 0) return;
    if (firstStep == (stepStrobe | channelGripper) && gripWatch != 0 && (in() & gripSensor)) {
      // On grip, at most 300 further steps follow. With 1000 asked and 800 left, 200 are made and
      // stepsDone becomes 1000 - 800 + 300 = 500.
      if (remaining > 300) {
        stepsDone = int16_t(stepsDone - remaining + 300);
        remaining = 300;
      }
      // Disarms the watch, so the cut is made once per arming.
      gripWatch = 0;
    }
    if (uint16_t(remaining) <= threshold)
      ramp = uint16_t(ramp + rampStep);
    else if (ramp != rampCruise)
      ramp = uint16_t(ramp - rampStep);
    spin(ramp);
  }
}

void moveAllAxes(const AxisPositions& from, const AxisPositions& to) {
  // 32-bit differences, so a move of more than 32767 steps keeps its direction.
  int32_t remaining[channelCount];
  uint8_t mask = directionStrobe;
  for (int c = 0; c < channelCount; ++c) {
    int32_t d = int32_t(to[c]) - int32_t(from[c]);
    // A set direction bit means a falling count: from 100 to 40 gives -60, hence the bit and 60
    // steps.
    if (d < 0) {
      mask |= sensorBit(c);
      d = -d;
    }
    remaining[c] = d;
  }

  out(mask);
  shortDelay();
  shortDelay();
  out(mask & dataBits);
  shortDelay();
  shortDelay();
  out(0);

  // Each pass gives one step to every channel with steps left, so channels start together and
  // shorter moves end first: with 10 and 3 steps, the second channel stops after pass 3.
  for (;;) {
    bool moved = false;
    for (int c = 0; c < channelCount; ++c) {
      if (remaining[c] != 0) {
        moved = true;
        --remaining[c];
        out(uint8_t(stepStrobe + c));
        stepDelay();
        out(uint8_t(c));
      }
      stepDelay();
      shortDelay();
      out(0);
    }
    if (!moved) return;
    shortDelay();
  }
}

bool findReference() {
  // Each channel runs towards the edge of its sensor's active zone: its count
  // falls while the sensor is inactive for channels 0, 3, 4 and 5, while it is
  // active for channels 1 and 2.
  uint8_t start = in();
  uint8_t expected[channelCount];
  uint8_t mask = directionStrobe;
  for (int c = 0; c < channelCount; ++c) {
    expected[c] = start & sensorBit(c);
    bool active = expected[c] != 0;
    bool fallWhenActive = c == channelShoulder || c == channelElbow;
    if (active == fallWhenActive) mask |= sensorBit(c);
  }

  out(mask);
  stepDelay();
  out(mask & dataBits);
  stepDelay();

  uint8_t pending = sensedChannels;
  robotInterface.referencePending = pending;
  long passes = 0;
  while (pending != 0) {
    for (int c = 0; c < channelCount; ++c) {
      if (c == channelWrist2) continue;
      // Read anew each pass, even once the channel's pending bit is cleared: if the sensor returns
      // to its starting value, the channel steps again without becoming pending.
      if ((in() & sensorBit(c)) == expected[c]) {
        out(uint8_t(stepStrobe + c));
        stepDelay();
        out(uint8_t(c));
        stepDelay();
        out(0);
      } else {
        pending &= uint8_t(~sensorBit(c));
        stepDelay();
      }
    }
    robotInterface.referencePending = pending;
    ++passes;
    // Checked before the limit and the abort, so a search completed on the last permitted pass
    // still succeeds.
    if (pending == 0) break;
    if (robotInterface.referencePassLimit > 0 && passes >= robotInterface.referencePassLimit) return false;
    if (robotInterface.referenceAbort && robotInterface.referenceAbort()) return false;
  }
  return true;
}
