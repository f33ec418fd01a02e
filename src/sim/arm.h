// The simulated arm behind the interface port: it decodes the card's strobes,
// keeps the true step position of every channel and sets the sensor bits.
//
// Protocol, as the card decodes it (every byte written to the port):
//   - a byte with bit 7 set latches bits 5-0 as the six direction bits
//     (bit c = channel c; 1 = the channel's count falls, 0 = it rises);
//   - a byte with bit 6 set whose predecessor on the port had bit 6 clear
//     (the strobe's rising edge) steps the channel in bits 2-0 by one, down
//     when its direction bit is set. Channel numbers 6 and 7 move nothing
//     (the start pulse 0x47 is such a byte). The data bits that stay on the
//     port after the strobe is cleared do not step again.
// simArmWrite runs for every port write of every move: it allocates nothing,
// logs nothing and costs a few instructions.
//
// Sensor model (simSensorBits; bit c = channel c, 1 = active):
//   - every sensed channel has a reference edge at a true position
//     (simReferenceEdge, 0 for all of them). Channels 0 (Base), 3 (Poignet)
//     and 5 (Doigt) are active at and below their edge (position <= edge);
//     channels 1 (Epaule) and 2 (Coude) at and above it (position >= edge).
//     So the search of the sensors' edges, which lowers the count of channels
//     0, 3, 5 while their sensor is off and raises it while on (1 and 2 the
//     other way round), stops each channel on the first step of its active
//     zone: on the edge itself.
//   - channel 4 has no sensor: bit 4 reads 0; bits 6 and 7 read 0.
//   - start pose (resetSimArm, simStartPose): Base +1200, Epaule -800,
//     Coude -1500, Poignet +400, channel 4 at 0, Doigt +600: every sensor off.
//     The first automatic search from there brings every sensed channel onto
//     its edge; Base's sensor is then on, so the initialisation searches a
//     second time, which moves each sensed channel one step back out of its
//     zone: Base, Poignet and Doigt end at edge + 1, Epaule and Coude at
//     edge - 1, every sensor off, Base having left its zone rising.
//   - gripper object (bit 5 also comes on when the fingers close on it): an
//     object simObjectWidth (1500) steps of channel 5 wide, measured above
//     the Doigt edge. It comes between the fingers the first time they open
//     wider than it (a step takes channel 5 above edge + 1500) after
//     resetSimArm, and stays there; from then on bit 5 is on whenever the
//     fingers are at or inside its width (position <= edge + 1500). The start
//     pose is narrower than the object and the search only closes the
//     fingers, so the initialisation from the start pose never meets it.
//     Opening past 1500 and closing again then sets bit 5 where the fingers
//     reach it. A later search with the object in the hand references the
//     fingers on the object, as it would on the real arm: tests that need
//     the plain edge switch objectPresent off.
//   - forcedSensorsMask / forcedSensors override the model bit by bit.
#pragma once
#include <cstdint>

constexpr int simChannels = 6;

// True position of each channel's reference edge (steps; unused for 4).
constexpr int32_t simReferenceEdge[simChannels] = {0, 0, 0, 0, 0, 0};
// True positions at resetSimArm (steps), away from every edge.
constexpr int32_t simStartPose[simChannels] = {1200, -800, -1500, 400, 0, 600};
// Width of the gripper object in channel-5 steps above the Doigt edge.
constexpr int32_t simObjectWidth = 1500;

struct SimArm {
  int32_t position[simChannels] = {};  // true step counts, from the model's zero
  uint8_t directions = 0;              // latched direction bits (1 = count falls)
  uint8_t lastByte = 0;                // last byte on the port, for edge detection
  int64_t stepsMade[simChannels] = {}; // steps made since reset, per channel
  bool objectPresent = true;           // an object between the fingers
  bool objectPlaced = false;           // the fingers have opened wider than the object
  uint8_t forcedSensors = 0;           // tests: bits forced on...
  uint8_t forcedSensorsMask = 0;       // ...for the channels in this mask
};

SimArm& simArm();
void resetSimArm();                   // the deterministic start pose
uint8_t simArmRead();                 // sensor bits 0-5
void simArmWrite(uint8_t value);      // one byte of the protocol
uint8_t simSensorBits(const SimArm& arm);  // the sensor model

// True when the fingers are closed on the object (bit 5 on because of it).
bool simObjectHeld(const SimArm& arm);
// True when the object is between the fingers, touching them or not.
bool simObjectBetweenFingers(const SimArm& arm);

// The simulated general-purpose I/O card: latched outputs, inputs read
// active low (a line is on when its bit reads 0).
struct SimIoCard {
  uint8_t outputs = 0;   // last byte written to the output port (bit n = line n on)
  uint8_t inputs = 0xFF; // byte the input port reads (0xFF: every line off)
};
SimIoCard& simIoCard();
void resetSimIoCard();
