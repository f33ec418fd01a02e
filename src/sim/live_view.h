// The simulator's live view: a small text panel the terminal shows beside the
// 80 x 25 screen when it is wide enough. It shows the arm's true positions
// with their sensors, the gripper and its object, and the I/O card's lines.
#pragma once
#include <string>
#include <vector>

// Widest line of the panel, in terminal columns.
constexpr int simLiveViewWidth = 30;

// The panel's lines (UTF-8, at most simLiveViewWidth columns each), built
// from the current state of the simulated arm and I/O card.
std::vector<std::string> simLiveView();
