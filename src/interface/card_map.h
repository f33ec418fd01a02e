// The robot interface card: its bytes, bits and channels, named once.
#pragma once
#include <cstdint>

constexpr uint16_t sensorCardPort = 0x280;  // the maker's card, with sensors

// Byte written to the interface port.
constexpr uint8_t directionStrobe = 0x80;   // bit 7: latch the six direction bits
constexpr uint8_t stepStrobe = 0x40;        // bit 6: one step on channel bits 2-0
constexpr uint8_t dataBits = 0x3F;          // what stays on the port after a strobe
constexpr uint8_t startPulseByte = 0x47;    // step strobe on channel 7, which moves nothing

// Channels (index into AxisPositions).
constexpr int channelBase = 0;      // vertical lift, "Base"
constexpr int channelShoulder = 1;  // "Epaule"
constexpr int channelElbow = 2;     // "Coude"
constexpr int channelWrist1 = 3;    // wrist motors, moved together for "Poignet"
constexpr int channelWrist2 = 4;
constexpr int channelGripper = 5;   // fingers, "Doigt"
constexpr int channelCount = 6;

// Byte read from the interface port: bit c = reference sensor of channel c.
constexpr uint8_t sensorBit(int channel) { return uint8_t(1u << channel); }
constexpr uint8_t gripSensor = 0x20;        // channel 5's sensor, also the grip sensor
constexpr uint8_t sensedChannels = 0x2F;    // every channel but 4

// Busy waits.
constexpr uint32_t shortDelayTurns = 5;
constexpr uint32_t longestStepDelay = 65536;  // what a step delay count of 0 means
