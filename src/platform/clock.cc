// The emulated clock: a nanosecond counter that every wait advances. In real
// mode the host's monotonic clock is made to follow it as a schedule.
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

#include "platform/internal.h"
#include "platform/terminal.h"
#include "platform/trace.h"

namespace {

struct ClockState {
  int64_t now = 0;             // emulated nanoseconds since the start
  bool isVirtual = true;       // no real waiting
  int64_t scheduleBase = 0;    // host monotonic ns at emulated time 0
  int64_t dayStart = 0;        // time of day at the start, ns after midnight
};
ClockState emulated;

constexpr int64_t nsPerSecond = 1000000000;
constexpr int64_t nsPerDay = 24 * 3600 * nsPerSecond;
constexpr int64_t spinTail = 100000;     // the last 100 us are spun, not slept
constexpr int64_t allowedLate = 1000000; // more late than 1 ms: move the schedule up
constexpr int64_t showEvery = 50000000;  // real mode: the terminal follows a move every 50 ms

int64_t lastShow = 0;  // host ns of the last display during waits

int64_t hostNow() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * nsPerSecond + t.tv_nsec;
}

int64_t localTimeOfDay() {
  timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  tm local;
  localtime_r(&t.tv_sec, &local);
  return (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * nsPerSecond + t.tv_nsec;
}

// Real mode: waits until the host clock reaches the emulated time.
void followSchedule() {
  const int64_t target = emulated.scheduleBase + emulated.now;
  int64_t host = hostNow();
  if (host - lastShow > showEvery && terminalIsOpen()) {
    lastShow = host;
    terminalShow();  // the arm's live view moves with it
    host = hostNow();
  }
  if (host > target + allowedLate) {
    emulated.scheduleBase += host - target;  // behind: no burst to catch up
    return;
  }
  if (target - host > 2 * spinTail) {
    const int64_t wake = target - spinTail;
    timespec t{static_cast<time_t>(wake / nsPerSecond), static_cast<long>(wake % nsPerSecond)};
    // A signal (a resize, or one that ends the program) cuts the sleep short:
    // sleep on rather than spin out the rest of a long pause.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) checkTerminalSignals();
  }
  while (hostNow() < target) {
  }
}

void advance(int64_t ns) {
  emulated.now += ns;
  if (!emulated.isVirtual) followSchedule();
}

}  // namespace

void spin(uint32_t turns) {
  checkTerminalSignals();
  if (tracing()) traceSpin(turns);
  advance(static_cast<int64_t>(turns) * turnNanoseconds);
}

void delayMs(uint32_t ms) {
  checkTerminalSignals();
  if (tracing()) traceDelay(ms);
  advance(static_cast<int64_t>(ms) * 1000000);
}

DosTime readTimeOfDay() {
  advance(clockReadingNanoseconds);
  const int64_t ns = (emulated.dayStart + emulated.now) % nsPerDay;
  const int64_t hundredths = ns / 10000000;
  return DosTime{static_cast<int>(hundredths / 360000), static_cast<int>(hundredths / 6000 % 60),
                 static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100)};
}

int64_t clockNanoseconds() { return emulated.now; }
bool clockIsVirtual() { return emulated.isVirtual; }

void setVirtualClock(bool isVirtual) {
  emulated.isVirtual = isVirtual;
  emulated.dayStart = isVirtual ? 8 * 3600 * nsPerSecond : localTimeOfDay();
  emulated.scheduleBase = hostNow() - emulated.now;
}

void resetClock() {
  emulated.now = 0;
  setVirtualClock(emulated.isVirtual);
}

void clockCatchUp() {
  if (emulated.isVirtual) return;
  const int64_t late = hostNow() - (emulated.scheduleBase + emulated.now);
  if (late > allowedLate) emulated.scheduleBase += late;
}
