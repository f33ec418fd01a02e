// The trace of port bytes, waits, tones and keys (ROVAN_TRACE).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct TraceState {
  bool enabled = false;
  bool withTime = false;    // ROVAN_TRACE_TIME=1: clock nanoseconds first
  std::string pending;      // lines not yet written to the file
  std::string file;         // empty: kept in memory only (tests)
};
TraceState& traceState();

inline bool tracing() { return traceState().enabled; }
void traceLine(std::string_view line);
void traceOut(uint16_t port, uint8_t value);
void traceIn(uint16_t port, uint8_t value);
void traceSpin(uint32_t turns);
void traceDelay(uint32_t ms);
void traceKey(uint8_t ch);
void flushTrace();  // writes pending lines to the file (at key waits and at the end)

// Tests: start a trace in memory, and take (and clear) what it holds.
void startMemoryTrace();
std::string takeTrace();
