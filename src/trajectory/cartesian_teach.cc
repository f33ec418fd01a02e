#include "trajectory/teach.h"

void cartesianProgramming() {}
void cartesianTeach() {}
void jogFromCartesian() {}
void drawCartesianPanel() {}
void showCartesianValues() {}
