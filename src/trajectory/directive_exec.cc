#include "trajectory/directive_exec.h"

// Until directives run, every point is followed by the next one.
int16_t nextPoint(int16_t p) { return int16_t(p + 1); }
