// Trajectory files: the Lit/Sauve menu, saving and loading.
#pragma once

void fileMenu();
