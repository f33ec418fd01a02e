// Manual axis control: the jog loop and the jog screen.
#pragma once

void manualControl();
void drawJogScreen();
void drawAxisPanel();
void showJogAxes();
