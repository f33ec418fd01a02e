// The emulated clock. Busy-wait turns and clock readings have nominal
// durations so the arm moves at the same speed on every host; with the
// virtual clock no wait takes real time.
#pragma once
#include <cstdint>

constexpr int64_t turnNanoseconds = 250;            // one busy-wait turn
constexpr int64_t clockReadingNanoseconds = 50000;  // one reading of the time of day

// One busy wait of the program's, `turns` turns. Traced as "spin N".
void spin(uint32_t turns);

// A wait in milliseconds (sleeps, never spins). Traced as "delay MS".
void delayMs(uint32_t ms);

// The DOS time of day; each call costs one clock reading.
struct DosTime {
  int hour, minute, second, hundredths;
};
DosTime readTimeOfDay();

// Emulated nanoseconds since the machine started.
int64_t clockNanoseconds();
bool clockIsVirtual();
void setVirtualClock(bool isVirtual);
void resetClock();
