#include "files/trajectory_files.h"

void fileMenu() {}
