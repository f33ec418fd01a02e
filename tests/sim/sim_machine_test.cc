// The simulated arm and I/O card on the emulated PC: port routing, and the
// sensor model against the robot interface's own search and grip stop.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "interface/card_map.h"
#include "interface/robot_interface.h"
#include "platform/ports.h"
#include "sim/arm.h"
#include "support/test_machine.h"

namespace {

using Positions = std::array<int32_t, simChannels>;

Positions truePositions() {
  Positions p{};
  for (int c = 0; c < simChannels; ++c) p[c] = simArm().position[c];
  return p;
}

// Each channel's edge plus the given offsets (channel 4 taken as is).
Positions edgesPlus(Positions offsets, int32_t channel4) {
  for (int c = 0; c < simChannels; ++c) offsets[c] += simReferenceEdge[c];
  offsets[4] = channel4;
  return offsets;
}

TEST(SimulatedPorts, RouteTheInterfaceAndTheGeneralPurposePorts) {
  // Verify the interface port reaches the arm, the input and output ports the I/O card, others 0xFF.
  TestMachine m;
  assignInterfacePort(sensorCardPort);
  assignGeneralPorts(0x300, 0x301);
  simIoCard().inputs = 0xFE;
  portOut(sensorCardPort, 0x41);
  portOut(sensorCardPort, 0x01);
  portOut(0x301, 0x5A);
  EXPECT_EQ(simArm().position[1], simStartPose[1] + 1);
  EXPECT_EQ(simIoCard().outputs, 0x5A);
  EXPECT_EQ(portIn(0x300), 0xFE);
  EXPECT_EQ(portIn(sensorCardPort), 0x00);
  simArm().forcedSensorsMask = 0x20;
  simArm().forcedSensors = 0x20;
  EXPECT_EQ(portIn(sensorCardPort), 0x20);
  EXPECT_EQ(portIn(0x302), 0xFF);
}

TEST(SimulatedPorts, SharedGeneralPurposeAddressReadsInputsAndLatchesOutputs) {
  // Verify one address for both general-purpose ports: a write latches outputs, a read gives inputs.
  TestMachine m;
  assignInterfacePort(sensorCardPort);
  assignGeneralPorts(0x300, 0x300);
  portOut(0x300, 0x0F);
  simIoCard().inputs = 0xF7;
  EXPECT_EQ(simIoCard().outputs, 0x0F);
  EXPECT_EQ(portIn(0x300), 0xF7);
  for (int c = 0; c < simChannels; ++c) EXPECT_EQ(simArm().stepsMade[c], 0) << c;
}

TEST(SimulatedPorts, MachineStartsWithTheArmAtItsStartPoseAndEveryLineOff) {
  // Verify a fresh machine resets the arm and the I/O card, whatever an earlier run left.
  {
    TestMachine first;
    simArm().position[0] = 42;
    simIoCard().inputs = 0x00;
  }
  TestMachine m;
  EXPECT_EQ(simArm().position[0], simStartPose[0]);
  EXPECT_EQ(simIoCard().inputs, 0xFF);
  EXPECT_EQ(simIoCard().outputs, 0x00);
}

struct ReferencedArm : ::testing::Test {
  TestMachine m;
  int16_t gripWatch = 0;
  int16_t stepsDone = 0;
  void SetUp() override {
    assignInterfacePort(sensorCardPort);
    setStepTiming(sensorCardPort, 1);
    setMoveFeedback(gripWatch, stepsDone);
  }
  uint8_t sensors() { return portIn(sensorCardPort) & sensedChannels; }
  // The automatic initialisation: one search, and a second one when Base's
  // sensor is on after the first.
  void initialise() {
    ASSERT_TRUE(findReference());
    if (portIn(sensorCardPort) & sensorBit(channelBase)) {
      ASSERT_TRUE(findReference());
    }
  }
};

TEST_F(ReferencedArm, FirstSearchStopsEverySensedChannelOnItsEdge) {
  // Verify the first search from the start pose ends on every edge with all sensed bits on.
  ASSERT_TRUE(findReference());
  EXPECT_EQ(truePositions(), edgesPlus({0, 0, 0, 0, 0, 0}, simStartPose[4]));
  EXPECT_EQ(sensors(), sensedChannels);
  for (int c : {0, 1, 2, 3, 5})
    EXPECT_EQ(simArm().stepsMade[c], std::abs(simStartPose[c] - simReferenceEdge[c])) << c;
  EXPECT_EQ(simArm().stepsMade[4], 0);
}

TEST_F(ReferencedArm, InitialisationSearchesTwiceAndLeavesBaseRisingOutOfItsZone) {
  // Verify Base's sensor forces a second search, which moves each sensed channel one step off its edge.
  ASSERT_TRUE(findReference());
  ASSERT_EQ(portIn(sensorCardPort) & sensorBit(channelBase), sensorBit(channelBase));
  ASSERT_TRUE(findReference());
  EXPECT_EQ(truePositions(), edgesPlus({1, -1, -1, 1, 0, 1}, simStartPose[4]));
  EXPECT_EQ(sensors(), 0);
  EXPECT_EQ(simArm().stepsMade[0], std::abs(simStartPose[0] - simReferenceEdge[0]) + 1);
}

TEST_F(ReferencedArm, ClosingOnTheObjectAfterOpeningPastItStopsTheGrip) {
  // Verify open past the object, then a watched close: bit 5 on at the object, 300 more steps, stop.
  initialise();
  const int32_t closed = simArm().position[5];  // the edge + 1
  moveSingleAxis(0x45, 0, 0x00, 2000);          // open
  EXPECT_EQ(sensors() & gripSensor, 0);
  gripWatch = 1;
  moveSingleAxis(0x45, 0, gripSensor, 1000);    // close, watched
  const int32_t touch = simReferenceEdge[5] + simObjectWidth;
  const int32_t stepsToTouch = closed + 2000 - touch;
  EXPECT_EQ(stepsDone, stepsToTouch + 300);
  EXPECT_EQ(simArm().position[5], touch - 300);
  EXPECT_EQ(sensors() & gripSensor, gripSensor);
  EXPECT_TRUE(simObjectHeld(simArm()));
}

TEST_F(ReferencedArm, ClosingWithoutTheObjectMakesEveryStep) {
  // Verify with the object switched off a watched close makes all its steps: nothing stops it early.
  initialise();
  simArm().objectPresent = false;
  const int32_t closed = simArm().position[5];
  moveSingleAxis(0x45, 0, 0x00, 2000);
  gripWatch = 1;
  moveSingleAxis(0x45, 0, gripSensor, 1000);
  EXPECT_EQ(stepsDone, 1000);
  EXPECT_EQ(simArm().position[5], closed + 1000);
  EXPECT_EQ(sensors() & gripSensor, 0);
}

}  // namespace
