// The emulated PC's I/O ports. The robot interface port and the two
// general-purpose ports go to the selected backend (simulated or real), the
// display controller's ports to the emulated cursor; the rest read 0xFF.
#pragma once
#include <cstdint>

uint8_t portIn(uint16_t port);
void portOut(uint16_t port, uint8_t value);

// Which addresses the program uses; only these reach the backend.
struct PortMap {
  uint16_t interfacePort = 0;   // 0: not assigned yet
  uint16_t inputPort = 0x300;   // general-purpose inputs (read)
  uint16_t outputPort = 0x300;  // general-purpose outputs (written)
  bool interfaceAssigned = false;
};
const PortMap& portMap();
void assignInterfacePort(uint16_t port);
void assignGeneralPorts(uint16_t inputPort, uint16_t outputPort);

// A device behind the configured ports.
struct PortBackend {
  virtual ~PortBackend() = default;
  virtual uint8_t in(uint16_t port) = 0;
  virtual void out(uint16_t port, uint8_t value) = 0;
};
void setPortBackend(PortBackend* backend);  // not owned; nullptr: all read 0xFF

// Display controller (6845) index and data ports.
constexpr uint16_t crtcMonoIndex = 0x3B4, crtcMonoData = 0x3B5;
constexpr uint16_t crtcColourIndex = 0x3D4, crtcColourData = 0x3D5;
