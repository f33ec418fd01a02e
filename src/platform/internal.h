// Pieces the platform's own modules share; program code never includes this.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_script.h"

// screen.cc: until the display opens, printable text written to the screen
// is also copied to standard output as plain lines.
void setPlainEcho(bool on);
void finishPlainEcho();  // ends a partial echoed line

// keyboard.cc: a fresh keyboard, with a script (headless) or the terminal.
void resetKeyboard(bool fromScript, std::vector<KeyScriptItem> script);
void applyScriptInputs();  // <inputs=XX> items standing next in the script

// machine.cc: what every key wait does before waiting (show, dump, flush).
void prepareKeyWait();
void openDisplay();  // at the first key wait, refresh or cursor placement
bool machineUsesTerminal();
bool machineSimulatesArm();  // the simulated arm and I/O card are behind the ports

// clock.cc: the real-time schedule moves up after waits it did not run.
void clockCatchUp();

// speaker.cc
void resetSpeaker();

// real_ports.cc: the real-hardware backend through /dev/port.
struct PortBackend;
PortBackend* openDevicePorts();  // throws ProgramExit when it cannot open
void closeDevicePorts();
uint16_t hostParallelBase();     // parport0 as Linux reports it, else 0

// ports.cc
void resetPorts(PortBackend* backend);

// UTF-8 encoding of one code point.
