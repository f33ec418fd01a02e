// Port routing: the display controller to the emulated cursor, the
// configured ports to the backend, everything else reads 0xFF.
#include "platform/ports.h"

#include "platform/internal.h"
#include "platform/screen.h"
#include "platform/trace.h"

namespace {

PortMap map;
PortBackend* backend = nullptr;

constexpr uint8_t crtcCursorStart = 10;  // display controller register numbers
constexpr uint8_t crtcCursorEnd = 11;

bool isCrtcIndex(uint16_t port) { return port == crtcMonoIndex || port == crtcColourIndex; }
bool isCrtcData(uint16_t port) { return port == crtcMonoData || port == crtcColourData; }

// The interface port needs its flag because its initial address is 0, which would otherwise let
// port 0 through. The direction is not checked: reading the output port also reaches the backend.
bool reachesBackend(uint16_t port) {
  return backend != nullptr &&
         ((map.interfaceAssigned && port == map.interfacePort) || port == map.inputPort ||
          port == map.outputPort);
}

// Access takes two steps: the index port selects a register, then the data port fills it. Writing
// 10 to 0x3D4 and 0x20 to 0x3D5 sets cursorStart to 0x20, which hides the cursor. The mono and
// colour ports share one selected index.
void crtcWrite(uint16_t port, uint8_t value) {
  TextScreen& s = textScreen();
  if (isCrtcIndex(port)) {
    s.crtcIndex = value;
    return;
  }
  if (s.crtcIndex == crtcCursorStart) s.cursorStart = value;
  if (s.crtcIndex == crtcCursorEnd) s.cursorEnd = value;
  ++s.version;
}

uint8_t crtcRead(uint16_t port) {
  const TextScreen& s = textScreen();
  if (isCrtcIndex(port)) return 0xFF;  // the index register cannot be read back
  if (s.crtcIndex == crtcCursorStart) return s.cursorStart;
  if (s.crtcIndex == crtcCursorEnd) return s.cursorEnd;
  return 0xFF;
}

}  // namespace

uint8_t portIn(uint16_t port) {
  uint8_t value = 0xFF;
  // Tested before the backend, so a configured port that equals a display controller address still
  // goes to the emulated cursor.
  if (isCrtcIndex(port) || isCrtcData(port)) {
    value = crtcRead(port);
  } else if (reachesBackend(port)) {
    value = backend->in(port);
  }
  if (tracing()) traceIn(port, value);
  return value;
}

void portOut(uint16_t port, uint8_t value) {
  // Traced before dispatch and whatever the destination, so writes to ports with no device appear
  // as well.
  if (tracing()) traceOut(port, value);
  if (isCrtcIndex(port) || isCrtcData(port)) {
    crtcWrite(port, value);  // never real hardware
  } else if (reachesBackend(port)) {
    backend->out(port, value);
  }
}

const PortMap& portMap() { return map; }

void assignInterfacePort(uint16_t port) {
  map.interfacePort = port;
  map.interfaceAssigned = true;
}

void assignGeneralPorts(uint16_t inputPort, uint16_t outputPort) {
  map.inputPort = inputPort;
  map.outputPort = outputPort;
}

void setPortBackend(PortBackend* b) { backend = b; }

// Unlike setPortBackend, this also forgets the assigned addresses: the interface port must be
// assigned again afterwards.
void resetPorts(PortBackend* b) {
  map = PortMap{};
  backend = b;
}
