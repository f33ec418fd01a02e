#include "language/text_tools.h"

#include "screen/dialogs.h"
#include "screen/layout.h"
#include "screen/keys.h"
#include "startup/program_state.h"

// The editor and the compiler of program texts are not part of this version:
// both say so and leave everything as it was.
static void notAvailable() {
  clearArea(messageArea);
  setHighColours();
  writeAt(4, 21, "Fonction non disponible dans cette version. Appuyez sur une touche.");
  setNormalColours();
  readKeyCode();
  lastKey = KeyCode{};
}

void editTrajectoryText() { notAvailable(); }
bool runCompiler(int16_t) {
  notAvailable();
  return program.directivesLoaded;  // directives already loaded stay loaded
}
