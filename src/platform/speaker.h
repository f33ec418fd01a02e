// The PC speaker. Traced as "tone HZ" and "silence"; on a terminal, the bell.
#pragma once

void toneOn(int hertz);
void toneOff();
void bell();  // the console's bell character
