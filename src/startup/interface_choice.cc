/*
 * Keeps the interface address in PORT.INI and in portConfig. loadInterfaceChoice must run before
 * the title screen is drawn, as it fills the two lines shown there; chooseInterface then waits for
 * one key and hands the resulting address to the driver.
 */
#include "startup/interface_choice.h"

#include <cstdint>

#include "interface/card_map.h"
#include "interface/robot_interface.h"
#include "platform/bios.h"
#include "platform/ports.h"
#include "platform/speaker.h"
#include "screen/keys.h"
#include "startup/program_state.h"
#include "startup/record_file.h"
#include "startup/startup.h"

std::string interfaceLine;
std::string sensorsLine;

namespace {

const char* const portFile = "PORT.INI";

// PORT.INI holds one little-endian 16-bit record: the interface address.
uint16_t readPortFile() {
  uint8_t bytes[2];
  readFirstRecord(portFile, bytes, sizeof bytes);
  // The low byte comes first: 0x80 then 0x02 gives 0x0280.
  return uint16_t(bytes[0] | bytes[1] << 8);
}

void writePortFile(uint16_t port) {
  const uint8_t bytes[2] = {uint8_t(port), uint8_t(port >> 8)};
  writeOnlyRecord(portFile, bytes, sizeof bytes);
}

}  // namespace

void loadInterfaceChoice() {
  if (fileExists(portFile)) {
    portConfig.interfacePort = readPortFile();
  } else {
    portConfig.interfacePort = sensorCardPort;
    // Creating the file here lets the later read in chooseInterface succeed; a missing file would
    // end the program there.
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
  // Only capitals match; setCursorShape has set the Caps Lock flag by then.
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
  // Read back whatever the key was, so the port in use is the stored one; any key but T or U keeps
  // it.
  portConfig.interfacePort = readPortFile();
  portConfig.sensorsEnabled = portConfig.interfacePort == sensorCardPort;
  assignInterfacePort(portConfig.interfacePort);
  // stepDelayCount must already have been measured by calibrateTiming.
  setStepTiming(portConfig.interfacePort, program.stepDelayCount);
  sendStartPulse();
}
