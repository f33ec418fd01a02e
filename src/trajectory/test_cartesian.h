// Adding and modifying a point of test and modification by Cartesian entry.
#pragma once

void cartesianAddPoint();     // test mode's add, when Cartesian entry was chosen
void cartesianModifyPoint();  // test mode's modify, when Cartesian entry was chosen
