// The PC speaker. Traced as "tone HZ" and "silence"; on a terminal, the bell.
#pragma once
#include <cstdint>

void toneOn(int hertz);
void toneOff();
void bell();  // the console's bell character

// Bell characters written since the machine started (tests).
uint32_t bellCount();
