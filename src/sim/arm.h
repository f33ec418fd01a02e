// The simulated arm behind the interface port: it decodes the card's strobes,
// keeps the true step position of every channel and sets the sensor bits.
#pragma once
#include <cstdint>

constexpr int simChannels = 6;

struct SimArm {
  int32_t position[simChannels] = {};  // true step counts, from the model's zero
  uint8_t directions = 0;              // latched direction bits (1 = count falls)
  uint8_t lastByte = 0;                // last byte on the port, for edge detection
  int64_t stepsMade[simChannels] = {}; // steps made since reset, per channel
  bool objectPresent = true;           // an object between the fingers
  uint8_t forcedSensors = 0;           // tests: bits forced on...
  uint8_t forcedSensorsMask = 0;       // ...for the channels in this mask
};

SimArm& simArm();
void resetSimArm();                   // the deterministic start pose
uint8_t simArmRead();                 // sensor bits 0-5
void simArmWrite(uint8_t value);      // one byte of the protocol
uint8_t simSensorBits(const SimArm& arm);  // the sensor model

// The simulated general-purpose I/O card: latched outputs, inputs read
// active low (a line is on when its bit reads 0).
struct SimIoCard {
  uint8_t outputs = 0;   // last byte written to the output port
  uint8_t inputs = 0xFF; // byte the input port reads
};
SimIoCard& simIoCard();
void resetSimIoCard();
