#include "language/directives.h"

void clearDirectives() {}
