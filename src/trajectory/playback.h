// Playback of the trajectory for a number of cycles.
//
// A run plays program.cycleCount cycles (0: until Esc). The first cycle of
// the first run starts at point 0; every cycle follows the points to the
// last one and goes straight back to the loop point, where the next cycle
// starts. Before each move the directives of the point left run (nextPoint)
// and the step timing is set from the speed of the point that follows the
// current one in the list; after it the pause of the point reached is
// waited. The keyboard is looked at once per cycle, after the return move:
// Esc waiting there ends the run (the playback menu stays), any other key is
// dropped. A cycle that directives keep from reaching the last point (more
// moves than the trajectory has points) would never get there: such a cycle
// also takes the keys typed between its moves: Esc sends the arm straight
// back to the loop point and ends the run; other keys are dropped.
//
// No move and no index ever goes past pointCount: a loop point at or beyond
// the last point makes every later cycle only the return move to the last
// point, and a directive target outside 0..pointCount counts as the
// following point.
#pragma once

// The playback menu: F1 number of cycles, F2 a run, Esc back to the main
// menu with the arm at point 0, currentPoint 0, the step delay of
// speedFactor handed to the interface and lastKey Esc.
void runPlayback();
// Row 21: "Point n° " and "Cycle n° " with the counters.
void drawPlaybackStatus();
// The point and cycle counters of row 21, in reverse video.
void showPlaybackCounters();
