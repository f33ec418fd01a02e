#include "trajectory/test_modify.h"

void testAndModify() {}
