/*
 * Defines the two shared settings objects and puts them, with the trajectory, last key, robot
 * interface, directives and Cartesian target, back to their starting values.
 */
#include "startup/program_state.h"

#include "geometry/cartesian_entry.h"
#include "interface/robot_interface.h"
#include "language/directives.h"
#include "screen/keys.h"
#include "trajectory/store.h"

PortConfig portConfig;
ProgramState program;

void resetProgramState() {
  portConfig = PortConfig{};
  program = ProgramState{};
  resetTrajectory();
  lastKey = KeyCode{};
  robotInterface = RobotInterface{};
  setMoveFeedback(program.gripWatch, program.stepsDone);
  clearDirectives();
  resetCartesianTarget();
}
