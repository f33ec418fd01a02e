// The directives of a point, executed during playback.
#pragma once
#include <cstdint>

// The point to move to from point p.
int16_t nextPoint(int16_t p);
