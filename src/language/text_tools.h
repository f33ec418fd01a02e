// The text editor and the compiler of the input/output menu.
#pragma once
#include <cstdint>

void editTrajectoryText();
bool runCompiler(int16_t pointCount);
