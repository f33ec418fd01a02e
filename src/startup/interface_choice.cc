#include "startup/interface_choice.h"

#include <cstdint>

#include "interface/card_map.h"
#include "interface/robot_interface.h"
#include "platform/bios.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/ports.h"
#include "platform/speaker.h"
#include "screen/keys.h"
#include "startup/program_state.h"
#include "startup/startup.h"

std::string interfaceLine;
std::string sensorsLine;

namespace {

const char* const portFile = "PORT.INI";

void check(int error) {
  if (error != dosOk) runtimeError(error);
}

// PORT.INI holds one little-endian 16-bit record: the interface address.
uint16_t readPortFile() {
  DosFile file;
  check(dosOpenRead(file, portFile));
  uint8_t bytes[2];
  size_t got = 0;
  int error = dosRead(file, bytes, sizeof bytes, &got);
  if (error == dosOk && got < sizeof bytes) error = dosDiskReadError;
  if (error != dosOk) {
    dosClose(file);
    runtimeError(error);
  }
  check(dosClose(file));
  return uint16_t(bytes[0] | bytes[1] << 8);
}

void writePortFile(uint16_t port) {
  DosFile file;
  check(dosCreate(file, portFile));
  const uint8_t bytes[2] = {uint8_t(port), uint8_t(port >> 8)};
  int error = dosWrite(file, bytes, sizeof bytes);
  if (error != dosOk) {
    dosClose(file);
    runtimeError(error);
  }
  check(dosClose(file));
}

}  // namespace

void loadInterfaceChoice() {
  if (fileExists(portFile)) {
    portConfig.interfacePort = readPortFile();
  } else {
    portConfig.interfacePort = sensorCardPort;
    writePortFile(portConfig.interfacePort);
  }
  if (portConfig.interfacePort == sensorCardPort) {
    interfaceLine = "              ║     * Sortie sur interface Bravelmontaxis ($280) *    ║";
    sensorsLine = "              ║         * Avec prise en compte des capteurs *         ║";
  } else {
    interfaceLine = "              ║       * Sortie sur interface parallèle standard *     ║";
    sensorsLine = "              ║                                                       ║";
  }
}

void chooseInterface() {
  readKeyCode();
  if (lastKey.code == 'T') {
    uint16_t parallel = biosReadWord(biosParallelBase);
    if (parallel != 0) {
      portConfig.interfacePort = parallel;
      writePortFile(parallel);
    } else {
      bell();  // no parallel port on this machine: the previous choice stays
    }
  } else if (lastKey.code == 'U') {
    portConfig.interfacePort = sensorCardPort;
    writePortFile(sensorCardPort);
  }
  portConfig.interfacePort = readPortFile();
  portConfig.sensorsEnabled = portConfig.interfacePort == sensorCardPort;
  assignInterfacePort(portConfig.interfacePort);
  setStepTiming(portConfig.interfacePort, program.stepDelayCount);
  sendStartPulse();
}
