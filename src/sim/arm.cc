/*
 * Simulates the arm one port byte at a time: a write latches directions or steps a position, and a
 * read works out the sensor bits afresh from those positions. The write path changes one shared
 * arm, while the sensor functions take any SimArm passed to them.
 */
#include "sim/arm.h"

namespace {

constexpr uint8_t latchBit = 0x80;    // direction-latch strobe
constexpr uint8_t strobeBit = 0x40;   // step strobe
constexpr uint8_t directionBits = 0x3F;
constexpr uint8_t channelBits = 0x07;
constexpr int gripperChannel = 5;

// Which side of its edge a channel's sensor is active on.
enum class Zone : uint8_t { none, atOrBelow, atOrAbove };
constexpr Zone sensorZone[simChannels] = {Zone::atOrBelow, Zone::atOrAbove, Zone::atOrAbove,
                                          Zone::atOrBelow, Zone::none,      Zone::atOrBelow};

SimArm arm;
SimIoCard ioCard;

bool inZone(int channel, int32_t position) {
  switch (sensorZone[channel]) {
    case Zone::atOrBelow: return position <= simReferenceEdge[channel];
    case Zone::atOrAbove: return position >= simReferenceEdge[channel];
    case Zone::none: return false;
  }
  return false;
}

int32_t objectSide() { return simReferenceEdge[gripperChannel] + simObjectWidth; }

// One step of one motor; unsigned arithmetic so that a count run past the
// 32-bit range wraps instead of overflowing.
void step(SimArm& a, unsigned channel) {
  if (channel >= unsigned(simChannels)) return;
  const bool falls = (a.directions >> channel) & 1;
  // Adding 0xFFFFFFFF subtracts one modulo 2^32, so position 7 becomes 6.
  a.position[channel] = int32_t(uint32_t(a.position[channel]) + (falls ? 0xFFFFFFFFu : 1u));
  ++a.stepsMade[channel];
  if (channel == gripperChannel && a.position[channel] > objectSide()) a.objectPlaced = true;
}

}  // namespace

SimArm& simArm() { return arm; }

void resetSimArm() {
  // Starting from a fresh SimArm also drops forced sensors and marks the object as not yet placed.
  arm = SimArm{};
  for (int c = 0; c < simChannels; ++c) arm.position[c] = simStartPose[c];
}

void simArmWrite(uint8_t value) {
  if (value & latchBit) arm.directions = value & directionBits;
  // The latch is handled first, so a byte with both bits set steps by its own directions. After
  // 0x01, 0x41 steps channel 1; a second 0x41 does not, because lastByte already holds the strobe.
  if (value & ~arm.lastByte & strobeBit) step(arm, value & channelBits);
  arm.lastByte = value;
}

bool simObjectBetweenFingers(const SimArm& a) { return a.objectPresent && a.objectPlaced; }

bool simObjectHeld(const SimArm& a) {
  return simObjectBetweenFingers(a) && a.position[gripperChannel] <= objectSide();
}

uint8_t simSensorBits(const SimArm& a) {
  uint8_t bits = 0;
  for (int c = 0; c < simChannels; ++c)
    if (inZone(c, a.position[c])) bits |= uint8_t(1u << c);
  if (simObjectHeld(a)) bits |= uint8_t(1u << gripperChannel);
  // With mask 0x21 and forced bits 0x01, bit 0 reads on and bit 5 off, whatever the positions.
  return uint8_t((bits & ~a.forcedSensorsMask) | (a.forcedSensors & a.forcedSensorsMask));
}

uint8_t simArmRead() { return simSensorBits(arm); }

SimIoCard& simIoCard() { return ioCard; }

void resetSimIoCard() { ioCard = SimIoCard{}; }
