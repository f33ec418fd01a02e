// Playback of the trajectory for a number of cycles.
#pragma once

void runPlayback();
void drawPlaybackStatus();
void showPlaybackCounters();
