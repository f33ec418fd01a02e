// Host cost of playback: a 1000-point trajectory replayed headless on the
// virtual clock and the simulated arm, reported as simulated step pulses per
// second of host time. Without a trace, and with the trace kept in memory as
// the tests keep it. Run: bench_playback (Google Benchmark options apply).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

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

// One stay in playback: `cycles` cycles, then Esc at the menu. Only the
// playback itself is timed, not the machine's start.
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

// Arguments: steps per channel and move, cycles, trace kept in memory (0/1).
// Reports the simulated step pulses per second of host time.
void BM_Playback(benchmark::State& state) {
  const int stride = int(state.range(0)), cycles = int(state.range(1));
  const bool trace = state.range(2) != 0;
  Figures total{0, 0};
  for (auto _ : state) {
    const Figures f = replay(stride, cycles, trace);
    state.SetIterationTime(f.seconds);
    total.steps += f.steps;
    total.seconds += f.seconds;
  }
  state.counters["sim_steps"] = double(total.steps) / double(state.iterations());
  state.counters["sim_steps_per_s"] = double(total.steps) / total.seconds;
}

}  // namespace

BENCHMARK(BM_Playback)
    ->ArgNames({"stride", "cycles", "trace"})
    ->Args({300, 5, 0})
    ->Args({30, 20, 0})
    ->Args({300, 1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
