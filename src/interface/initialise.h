// The initialisation screen: automatic search of the sensors' edges or
// manual jogging to the reference position.
#pragma once

void initialiseArm();
void autoInitialise();
