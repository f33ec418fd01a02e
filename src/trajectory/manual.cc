#include "trajectory/manual.h"

void manualControl() {}
void drawJogScreen() {}
void drawAxisPanel() {}
void showJogAxes() {}
