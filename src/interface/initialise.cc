#include "interface/initialise.h"

#include "screen/keys.h"

// Until the initialisation screen exists the arm is taken as referenced.
void initialiseArm() { lastKey = KeyCode{}; }
void autoInitialise() {}
