// Host cost of playback: a 1000-point trajectory replayed headless on the
// virtual clock and the simulated arm, reported as simulated step pulses per
// second of host time. Without a trace, and with the trace kept in memory as
// the tests keep it.
#include <chrono>
#include <cstdio>

#include "platform/machine.h"
#include "platform/ports.h"
#include "platform/trace.h"
#include "sim/arm.h"
#include "startup/program_state.h"
#include "startup/timing.h"
#include "trajectory/playback.h"
#include "trajectory/store.h"

namespace {

using Clock = std::chrono::steady_clock;

// Points 1 to 1000 zigzag on every channel by `stride` steps a move, with
// speeds 1 to 99 and no pauses: each cycle makes 1000 moves.
long buildTrajectory(int stride) {
  resetTrajectory();
  trajectory.pointCount = maxPoints;
  long steps = 0;
  for (int p = 1; p <= maxPoints; ++p) {
    TrajectoryPoint& point = trajectory.points[p];
    for (int c = 0; c < 6; ++c) point.position[c] = int16_t((p % 2) * stride * (c + 1) / 6 + c);
    point.speed = int16_t(1 + p % 99);
    for (int c = 0; c < 6; ++c) {
      int d = point.position[c] - trajectory.points[p - 1].position[c];
      steps += d < 0 ? -d : d;
    }
  }
  return steps;  // the return move to loop point 0 adds a few more
}

struct Figures {
  long steps;
  double seconds;
};

// One stay in playback: `cycles` cycles, then Esc at the menu.
Figures replay(int stride, int cycles, bool trace) {
  MachineOptions options;
  options.headless = true;
  options.virtualClock = true;
  options.memoryTrace = trace;
  options.keyText = "<F1>" + std::to_string(cycles) + "<Enter><F2>";
  for (int i = 0; i < cycles; ++i) options.keyText += "x";  // taken at each cycle's end
  options.keyText += "<Esc>";
  startMachine(options);
  traceState().enabled = trace;
  resetProgramState();
  program.calibrationCount = 20000;
  assignInterfacePort(0x280);
  applySpeed(program.speedFactor);
  buildTrajectory(stride);
  long before = 0;
  for (int c = 0; c < 6; ++c) before += simArm().stepsMade[c];
  const auto t0 = Clock::now();
  runPlayback();
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  long after = 0;
  for (int c = 0; c < 6; ++c) after += simArm().stepsMade[c];
  if (trace) takeTrace();
  stopMachine();
  return {after - before, seconds};
}

void report(const char* what, int stride, int cycles, bool trace) {
  Figures f = replay(stride, cycles, trace);
  std::printf("%-44s %10ld steps in %8.3f s host: %12.0f simulated steps/s\n", what, f.steps, f.seconds,
              double(f.steps) / f.seconds);
}

}  // namespace

int main() {
  report("1000 points, 300-step moves, 5 cycles", 300, 5, false);
  report("1000 points, 30-step moves, 20 cycles", 30, 20, false);
  report("1000 points, 300-step moves, memory trace", 300, 1, true);
  return 0;
}
