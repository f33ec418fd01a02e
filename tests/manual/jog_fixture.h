// Helpers for the jog and initialisation tests: the sensor card as start-up
// leaves it, the trace a single-axis move must produce, and the trace cut
// at the keys the program read.
#pragma once
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "interface/robot_interface.h"
#include "platform/ports.h"
#include "startup/program_state.h"

constexpr uint16_t cardPort = 0x280;
constexpr uint16_t testStepDelay = 7;  // small, so traces stay short to read

// The sensor-equipped card at $280 with its step timing.
inline void useSensorCard(uint16_t stepDelay = testStepDelay) {
  portConfig.interfacePort = cardPort;
  portConfig.sensorsEnabled = true;
  assignInterfacePort(cardPort);
  setStepTiming(cardPort, stepDelay);
}

// Trace lines as the platform writes them.
struct TraceLines {
  std::string text;
  void out(int value) { line("out 0280 ", value); }
  void in(int value) { line("in 0280 ", value); }
  void spin(int turns) { text += "spin " + std::to_string(turns) + "\n"; }

 private:
  void line(const char* head, int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02x", value & 0xFF);
    text += std::string(head) + buffer + "\n";
  }
};

// What moveSingleAxis(a, b, mask, steps) writes and waits with a step delay
// of `d` turns and no grip stop: the direction latch, then each step's two
// pulses, with the ramp wait (950 turns less 15 a step down to 500, 15 more a
// step over the last 30, or 5 when steps <= 10) between steps.
inline std::string singleAxisTrace(int a, int b, int mask, int steps, int d) {
  TraceLines t;
  t.spin(5);
  t.out(mask | 0x80);
  t.spin(d);
  t.spin(5);
  t.spin(5);
  t.spin(5);
  t.out(mask & 0x3F);
  t.spin(d);
  t.spin(5);
  t.spin(d);
  t.out(0);
  t.spin(5);
  int ramp = 950;
  const int threshold = steps > 10 ? 30 : 5;
  for (int remaining = steps; remaining > 0;) {
    t.out(a);
    t.spin(d);
    t.out(a & 0x3F);
    t.spin(d);
    t.spin(5);
    t.out(0);
    t.spin(5);
    t.out(b);
    t.spin(d);
    t.out(b & 0x3F);
    t.spin(d);
    t.out(0);
    if (--remaining == 0) break;
    if (remaining <= threshold) ramp += 15;
    else if (ramp != 500) ramp -= 15;
    t.spin(ramp);
  }
  return t.text;
}

// The trace cut before each "key" line: element 0 is what came before the
// first key read, element i what followed the i-th key (its own line
// excluded). An extended key's scan code starts no new piece.
inline std::vector<std::string> traceByKey(const std::string& trace) {
  std::vector<std::string> pieces(1);
  std::istringstream lines(trace);
  std::string line;
  bool scanCodeNext = false;
  while (std::getline(lines, line)) {
    if (line.rfind("key ", 0) == 0) {
      if (!scanCodeNext) pieces.emplace_back();
      scanCodeNext = !scanCodeNext && line == "key 00";
      continue;
    }
    pieces.back() += line + "\n";
  }
  return pieces;
}

// Only the interface card's lines (outs, ins) and the waits.
inline std::string cardLines(const std::string& trace) {
  std::istringstream lines(trace);
  std::string line, out;
  while (std::getline(lines, line))
    if (line.find(" 0280 ") != std::string::npos || line.rfind("spin ", 0) == 0) out += line + "\n";
  return out;
}

inline int countLines(const std::string& trace, const std::string& wanted) {
  std::istringstream lines(trace);
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) n += line == wanted;
  return n;
}
