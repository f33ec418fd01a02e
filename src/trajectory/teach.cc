#include "trajectory/teach.h"

void teachMode() {}
