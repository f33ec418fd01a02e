#include "trajectory/test_cartesian.h"

void cartesianAddPoint() {}
void cartesianModifyPoint() {}
