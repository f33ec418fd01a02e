// The PC speaker: traced tones; the terminal's bell stands in for the sound.
#include "platform/speaker.h"

#include "platform/internal.h"
#include "platform/terminal.h"
#include "platform/trace.h"

namespace {
uint32_t bells = 0;  // bell characters written since the start
}

void toneOn(int hertz) {
  if (tracing()) traceLine("tone " + std::to_string(hertz));
  if (terminalIsOpen()) terminalBeep();
}

void toneOff() {
  if (tracing()) traceLine("silence");
}

void bell() {
  ++bells;
  if (terminalIsOpen()) terminalBeep();
}

uint32_t bellCount() { return bells; }

void resetSpeaker() { bells = 0; }
