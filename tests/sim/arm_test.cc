// The simulated arm on its own: protocol decoding and the sensor model.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "sim/arm.h"

namespace {

using Positions = std::array<int32_t, simChannels>;

void feed(const std::vector<uint8_t>& bytes) {
  for (uint8_t b : bytes) simArmWrite(b);
}

// How far each channel moved from the start pose.
Positions moved() {
  Positions d{};
  for (int c = 0; c < simChannels; ++c) d[c] = simArm().position[c] - simStartPose[c];
  return d;
}

TEST(SimArmProtocol, DecodesLatchesAndStepsOnTheStrobesRisingEdge) {
  // Verify each byte sequence moves exactly the channels and directions the card's protocol says.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    Positions expected;  // displacement from the start pose
  };
  const Case cases[] = {
      {"step pulse on channel 0, directions at reset rise", {0x40, 0x00, 0x00}, {1, 0, 0, 0, 0, 0}},
      {"latched direction bit makes channel 0 fall", {0x81, 0x01, 0x00, 0x40, 0x00, 0x00},
       {-1, 0, 0, 0, 0, 0}},
      {"direction bit of channel 5 only", {0xA0, 0x20, 0x00, 0x45, 0x05, 0x00, 0x40, 0x00, 0x00},
       {1, 0, 0, 0, 0, -1}},
      {"data bits left after the strobe do not step again", {0x42, 0x02, 0x02, 0x00},
       {0, 0, 1, 0, 0, 0}},
      {"a strobe held high steps once", {0x43, 0x43, 0x43, 0x00}, {0, 0, 0, 1, 0, 0}},
      {"a second strobe without a low byte between is no edge", {0x41, 0x44, 0x00},
       {0, 1, 0, 0, 0, 0}},
      {"strobe, clear, strobe: two steps", {0x44, 0x04, 0x44, 0x04, 0x00}, {0, 0, 0, 0, 2, 0}},
      {"start pulse on channel 7 moves nothing", {0x47, 0x00}, {0, 0, 0, 0, 0, 0}},
      {"channel 6 moves nothing", {0x46, 0x06, 0x00}, {0, 0, 0, 0, 0, 0}},
      {"only bits 2-0 name the channel", {0x4D, 0x0D, 0x00}, {0, 0, 0, 0, 0, 1}},
      {"step bytes do not change the latched directions", {0xBF, 0x3F, 0x00, 0x43, 0x03, 0x00},
       {0, 0, 0, -1, 0, 0}},
      {"a later latch replaces the directions", {0xBF, 0x3F, 0x80, 0x00, 0x45, 0x05, 0x00},
       {0, 0, 0, 0, 0, 1}},
      {"the direction data byte alone latches nothing", {0x3F, 0x00, 0x41, 0x01, 0x00},
       {0, 1, 0, 0, 0, 0}},
      {"a synchronised pass steps every channel once",
       {0xA6, 0x26, 0x00, 0x40, 0x00, 0x00, 0x41, 0x01, 0x00, 0x42, 0x02, 0x00, 0x43, 0x03, 0x00,
        0x44, 0x04, 0x00, 0x45, 0x05, 0x00},
       {1, -1, -1, 1, 1, -1}},
  };
  for (const Case& c : cases) {
    resetSimArm();
    feed(c.bytes);
    EXPECT_EQ(moved(), c.expected) << c.what;
  }
}

TEST(SimArmProtocol, CountsEveryStepPerChannelWhateverItsDirection) {
  // Verify the step counter adds up steps in both directions, so a move and its return count twice.
  resetSimArm();
  for (int i = 0; i < 3; ++i) feed({0x45, 0x05, 0x00});
  feed({0xA0, 0x20, 0x00});
  for (int i = 0; i < 3; ++i) feed({0x45, 0x05, 0x00});
  feed({0x47, 0x00});
  EXPECT_EQ(simArm().position[5], simStartPose[5]);
  EXPECT_EQ(simArm().stepsMade[5], 6);
  EXPECT_EQ(simArm().stepsMade[0], 0);
}

TEST(SimArmProtocol, ResetRestoresTheStartPoseAndForgetsTheLatch) {
  // Verify a reset brings back the start pose, clears the latched directions and the port's last byte.
  resetSimArm();
  feed({0xBF, 0x3F, 0x41});
  resetSimArm();
  EXPECT_EQ(moved(), Positions{});
  EXPECT_EQ(simArm().directions, 0);
  feed({0x41, 0x01, 0x00});  // a fresh strobe is an edge again, and rises
  EXPECT_EQ(moved(), (Positions{0, 1, 0, 0, 0, 0}));
}

SimArm armAt(int channel, int32_t position) {
  SimArm arm;
  for (int c = 0; c < simChannels; ++c) arm.position[c] = simStartPose[c];
  arm.position[channel] = position;
  return arm;
}

TEST(SimArmSensors, EachSensorIsActiveOnItsSideOfTheEdge) {
  // Verify every channel's sensor bit one step either side of its edge and on it.
  struct Case {
    int channel;
    int offset;  // from the channel's edge, in steps
    bool active;
  };
  const Case cases[] = {
      // Base, Poignet and Doigt: active at and below the edge.
      {0, -1, true}, {0, 0, true}, {0, 1, false},
      {3, -1, true}, {3, 0, true}, {3, 1, false},
      {5, -1, true}, {5, 0, true}, {5, 1, false},
      // Epaule and Coude: active at and above the edge.
      {1, -1, false}, {1, 0, true}, {1, 1, true},
      {2, -1, false}, {2, 0, true}, {2, 1, true},
      // Channel 4 has no sensor.
      {4, -100000, false}, {4, 0, false}, {4, 100000, false},
  };
  for (const Case& c : cases) {
    const SimArm arm = armAt(c.channel, simReferenceEdge[c.channel] + c.offset);
    const uint8_t bit = uint8_t(1u << c.channel);
    EXPECT_EQ((simSensorBits(arm) & bit) != 0, c.active)
        << "channel " << c.channel << " at edge " << (c.offset >= 0 ? "+" : "") << c.offset;
  }
}

TEST(SimArmSensors, StartPoseHasEverySensorOffAndStandsAwayFromTheEdges) {
  // Verify the start pose leaves the initialisation real work: sensors off, hundreds of steps to go.
  resetSimArm();
  EXPECT_EQ(simArmRead(), 0);
  for (int c : {0, 1, 2, 3, 5}) {
    const int32_t distance = std::abs(simStartPose[c] - simReferenceEdge[c]);
    EXPECT_GE(distance, 300) << "channel " << c;
    EXPECT_LE(distance, 2000) << "channel " << c;
  }
  EXPECT_LT(simStartPose[5] - simReferenceEdge[5], simObjectWidth)
      << "the fingers start narrower than the object";
}

TEST(SimArmSensors, ForcedBitsOverrideTheModelOnlyUnderTheirMask) {
  // Verify the test override forces bits on and off only where its mask says.
  SimArm arm = armAt(1, simReferenceEdge[1]);  // Epaule's sensor on, the rest off
  arm.forcedSensorsMask = 0x23;
  arm.forcedSensors = 0x21;  // force Base and Doigt on, Epaule off
  EXPECT_EQ(simSensorBits(arm), 0x21);
  arm.forcedSensorsMask = 0x01;
  EXPECT_EQ(simSensorBits(arm), 0x03);
}

// Opens or closes the gripper by `steps` through the protocol.
void moveGripper(int steps) {
  feed({uint8_t(steps < 0 ? 0xA0 : 0x80), uint8_t(steps < 0 ? 0x20 : 0x00), 0x00});
  for (int i = 0; i < std::abs(steps); ++i) feed({0x45, 0x05, 0x00});
}

void putGripperAt(int32_t offset) { moveGripper(simReferenceEdge[5] + offset - simArm().position[5]); }

TEST(SimArmObject, ComesBetweenTheFingersOnlyOnceTheyOpenWiderThanIt) {
  // Verify the grip bit: the object counts only after an opening wider than it, then at its width.
  struct Case {
    const char* what;
    int32_t widest;  // widest opening first reached, above the edge
    int32_t closeTo; // then the fingers close to this opening
    bool gripBit;
  };
  const Case cases[] = {
      {"opened to the object's width only", simObjectWidth, simObjectWidth - 200, false},
      {"opened one step wider, closed onto it", simObjectWidth + 1, simObjectWidth, true},
      {"opened wider, one step short of it", simObjectWidth + 500, simObjectWidth + 1, false},
      {"opened wider, closed past it", simObjectWidth + 500, simObjectWidth - 300, true},
  };
  for (const Case& c : cases) {
    resetSimArm();
    putGripperAt(c.widest);
    putGripperAt(c.closeTo);
    EXPECT_EQ((simArmRead() & 0x20) != 0, c.gripBit) << c.what;
  }
}

TEST(SimArmObject, StaysBetweenTheFingersUntilResetOrSwitchedOff) {
  // Verify the object is gripped again on every close, leaves with objectPresent, and a reset removes it.
  resetSimArm();
  putGripperAt(simObjectWidth + 100);
  putGripperAt(simObjectWidth - 10);
  EXPECT_TRUE(simObjectHeld(simArm()));
  putGripperAt(simObjectWidth + 100);
  EXPECT_EQ(simArmRead() & 0x20, 0) << "released while open";
  EXPECT_TRUE(simObjectBetweenFingers(simArm()));
  putGripperAt(simObjectWidth);
  EXPECT_EQ(simArmRead() & 0x20, 0x20) << "gripped again";
  simArm().objectPresent = false;
  EXPECT_EQ(simArmRead() & 0x20, 0) << "switched off";
  simArm().objectPresent = true;
  resetSimArm();
  putGripperAt(simObjectWidth);
  EXPECT_EQ(simArmRead() & 0x20, 0) << "gone after a reset";
}

TEST(SimIoCard, StartsWithEveryLineOff) {
  // Verify a reset I/O card reads all inputs off (0xFF, active low) and holds all outputs off.
  simIoCard().inputs = 0x12;
  simIoCard().outputs = 0x34;
  resetSimIoCard();
  EXPECT_EQ(simIoCard().inputs, 0xFF);
  EXPECT_EQ(simIoCard().outputs, 0x00);
}

}  // namespace
