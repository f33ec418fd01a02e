// Speed and timing: the clock calibration and the step delay of a speed.
#pragma once
#include <cstdint>

void calibrateTiming();
uint16_t stepDelayFor(int16_t speed);
// stepDelayCount := stepDelayFor(speed), handed to the interface driver.
void applySpeed(int16_t speed);
