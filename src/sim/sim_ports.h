// The port backend that puts the simulated arm and I/O card behind the
// configured addresses.
#pragma once
#include "platform/ports.h"

struct SimulatedPorts : PortBackend {
  uint8_t in(uint16_t port) override;
  void out(uint16_t port, uint8_t value) override;
};
SimulatedPorts& simulatedPorts();
