// The event trace. Nothing is formatted while tracing is off; lines wait in
// memory and reach the file at key waits and at the end.
#include "platform/trace.h"

#include <cstdio>

#include "platform/clock.h"

namespace {

TraceState trace;

constexpr size_t virtualFlushSize = 1 << 20;  // bytes kept before writing, virtual clock
// With the real clock a write could stretch a step, so lines wait for the next
// key wait; only an endless run (a playback that is never stopped) writes
// them out earlier, so memory stays bounded.
constexpr size_t realFlushSize = size_t(32) << 20;

constexpr char hexDigits[] = "0123456789abcdef";

void appendHex(std::string& out, unsigned value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += hexDigits[(value >> shift) & 0xF];
}

void beginLine() {
  if (trace.withTime) {
    trace.pending += std::to_string(clockNanoseconds());
    trace.pending += ' ';
  }
}

void endLine() {
  trace.pending += '\n';
  // With the virtual clock a write costs no emulated time: keep memory bounded.
  const size_t size = trace.pending.size();
  if (size > virtualFlushSize && !trace.file.empty() && (clockIsVirtual() || size > realFlushSize)) flushTrace();
}

void tracePort(const char* direction, uint16_t port, uint8_t value) {
  if (!trace.enabled) return;
  beginLine();
  trace.pending += direction;
  appendHex(trace.pending, port, 4);
  trace.pending += ' ';
  appendHex(trace.pending, value, 2);
  endLine();
}

void traceNumber(const char* word, uint32_t n) {
  if (!trace.enabled) return;
  beginLine();
  trace.pending += word;
  trace.pending += std::to_string(n);
  endLine();
}

}  // namespace

TraceState& traceState() { return trace; }

void traceLine(std::string_view line) {
  if (!trace.enabled) return;
  beginLine();
  trace.pending += line;
  endLine();
}

void traceOut(uint16_t port, uint8_t value) { tracePort("out ", port, value); }
void traceIn(uint16_t port, uint8_t value) { tracePort("in ", port, value); }
void traceSpin(uint32_t turns) { traceNumber("spin ", turns); }
void traceDelay(uint32_t ms) { traceNumber("delay ", ms); }

void traceKey(uint8_t ch) {
  if (!trace.enabled) return;
  beginLine();
  trace.pending += "key ";
  appendHex(trace.pending, ch, 2);
  endLine();
}

void flushTrace() {
  if (trace.file.empty() || trace.pending.empty()) return;
  if (FILE* f = std::fopen(trace.file.c_str(), "a")) {
    std::fwrite(trace.pending.data(), 1, trace.pending.size(), f);
    std::fclose(f);
  }
  trace.pending.clear();
}

void startMemoryTrace() {
  trace.enabled = true;
  trace.file.clear();
  trace.pending.clear();
}

std::string takeTrace() {
  std::string taken;
  taken.swap(trace.pending);
  return taken;
}
