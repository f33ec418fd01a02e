// Teaching a trajectory by jogging or by Cartesian entry.
#pragma once

void teachMode();            // by jogging
void cartesianProgramming(); // by Cartesian entry, from the main menu
void cartesianTeach();       // by Cartesian entry, from manual control's F4
void jogFromCartesian();     // back to jogging from a Cartesian teaching (F5)
void drawCartesianPanel();
void showCartesianValues();
