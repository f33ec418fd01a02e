#include "sim/sim_ports.h"

#include "sim/arm.h"

// The interface port wins when the configuration puts a general-purpose port
// on the same address: the card answers first on the bus.
uint8_t SimulatedPorts::in(uint16_t port) {
  const PortMap& map = portMap();
  if (map.interfaceAssigned && port == map.interfacePort) return simArmRead();
  if (port == map.inputPort) return simIoCard().inputs;
  return 0xFF;
}

void SimulatedPorts::out(uint16_t port, uint8_t value) {
  const PortMap& map = portMap();
  if (map.interfaceAssigned && port == map.interfacePort) {
    simArmWrite(value);
  } else if (port == map.outputPort) {
    simIoCard().outputs = value;
  }
}

SimulatedPorts& simulatedPorts() {
  static SimulatedPorts ports;
  return ports;
}
