#include "trajectory/playback.h"

void runPlayback() {}
void drawPlaybackStatus() {}
void showPlaybackCounters() {}
