// The program's own initialisation and jog loop on the simulated arm: the
// search from the start pose, and a grip on the gripper's object.
#include <gtest/gtest.h>

#include <string>

#include "interface/card_map.h"
#include "interface/initialise.h"
#include "interface/robot_interface.h"
#include "platform/ports.h"
#include "sim/arm.h"
#include "startup/program_state.h"
#include "startup/startup.h"
#include "support/scratch_dir.h"
#include "support/test_machine.h"
#include "trajectory/manual.h"

namespace {

void expectReferencedPose(const SimArm& arm) {
  EXPECT_EQ(arm.position[0], simReferenceEdge[0] + 1);
  EXPECT_EQ(arm.position[1], simReferenceEdge[1] - 1);
  EXPECT_EQ(arm.position[2], simReferenceEdge[2] - 1);
  EXPECT_EQ(arm.position[3], simReferenceEdge[3] + 1);
  EXPECT_EQ(arm.position[4], simStartPose[4]);
}

TEST(ProgramOnSimulatedArm, StartUpAutomaticInitialisationLeavesEverySensorJustOff) {
  // Verify F1 at start-up searches twice and leaves every sensed channel one step outside its zone.
  ScratchDir dir;
  TestMachine m("x<F1>");
  EXPECT_EQ(exitStatusOf([] { runProgram({}); }), 3);  // the script ends at the main menu
  expectReferencedPose(simArm());
  EXPECT_EQ(simArm().position[5], simReferenceEdge[5] + 1);
  EXPECT_EQ(simArmRead(), 0);
  EXPECT_TRUE(program.autoReferenced);
}

TEST(ProgramOnSimulatedArm, JogKeysOpenPastTheObjectAndCloseOnIt) {
  // Verify after the automatic initialisation "Y" "Y" then "6" (1000 steps) stop 300 steps past the object.
  ScratchDir dir;
  TestMachine m("<F1>+YY6");
  portConfig.interfacePort = sensorCardPort;
  portConfig.sensorsEnabled = true;
  assignInterfacePort(sensorCardPort);
  setStepTiming(sensorCardPort, 1);
  setMoveFeedback(program.gripWatch, program.stepsDone);
  EXPECT_EQ(exitStatusOf([] {
              initialiseArm();
              drawJogScreen();
              manualControl();
            }),
            3);  // the script ends in the jog loop
  ASSERT_TRUE(program.autoReferenced);
  expectReferencedPose(simArm());
  const int32_t afterSearch = simReferenceEdge[5] + 1;
  const int32_t gripped = simReferenceEdge[5] + simObjectWidth - 300;
  EXPECT_EQ(simArm().position[5], gripped);
  EXPECT_TRUE(simObjectHeld(simArm()));
  EXPECT_EQ(program.stepsDone, afterSearch + 2000 - gripped);
  // Doigt's count on the jog screen: it started at 0 where the search left it.
  EXPECT_EQ(text(10, 15, 6), "  " + std::to_string(gripped - afterSearch));
}

}  // namespace
