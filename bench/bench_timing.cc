// How closely the real clock follows the nominal step timing: the wall time
// of one step delay at speed 10 and of a 1000-step coordinated move, with the
// spread of the individual waits.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "interface/robot_interface.h"
#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/ports.h"
#include "startup/program_state.h"
#include "startup/timing.h"

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void report(const char* what, std::vector<double> samples, double nominal) {
  std::sort(samples.begin(), samples.end());
  double sum = 0;
  for (double s : samples) sum += s;
  auto at = [&](double q) { return samples[size_t(q * double(samples.size() - 1))]; };
  std::printf("%-34s nominal %9.1f us  mean %9.1f us  min %9.1f  p50 %9.1f  p99 %9.1f  max %9.1f\n", what,
              nominal, sum / double(samples.size()), samples.front(), at(0.5), at(0.99), samples.back());
}

}  // namespace

int main() {
  MachineOptions options;
  options.headless = true;
  options.virtualClock = false;
  options.keyText = "";
  startMachine(options);
  resetProgramState();
  calibrateTiming();
  assignInterfacePort(0x280);
  setStepTiming(0x280, program.stepDelayCount);
  std::printf("calibration: %d readings a second, step delay at speed 10: %u turns\n", program.calibrationCount,
              program.stepDelayCount);

  const double delayNominal = double(program.stepDelayCount) * double(turnNanoseconds) / 1000.0;
  std::vector<double> waits;
  for (int i = 0; i < 2000; ++i) {
    auto t0 = Clock::now();
    spin(program.stepDelayCount);
    waits.push_back(microseconds(Clock::now() - t0));
  }
  report("one step delay (speed 10)", waits, delayNominal);

  // A 1000-step move on every channel: 1001 passes of 12 step delays and 7
  // short delays (the last pass has 6 delays, no steps, and no closing S).
  AxisPositions from, to;
  for (int c = 0; c < 6; ++c) to[c] = 1000;
  const double turns = 4.0 * 5 + 1001.0 * 6 * (program.stepDelayCount + 5) + 1000.0 * 6 * program.stepDelayCount +
                       1000.0 * 5;
  const double moveNominal = turns * double(turnNanoseconds) / 1000.0;
  std::vector<double> moves;
  for (int i = 0; i < 5; ++i) {
    auto t0 = Clock::now();
    moveAllAxes(from, to);
    moves.push_back(microseconds(Clock::now() - t0));
    std::swap(from, to);
  }
  report("1000-step moveAllAxes (speed 10)", moves, moveNominal);
  std::printf("steps per second per channel at speed 10: nominal %.0f, measured %.0f\n", 1000.0 / (moveNominal / 1e6),
              1000.0 / (moves[moves.size() / 2] / 1e6));
  stopMachine();
  return 0;
}
