// The interface choice: PORT.INI and the title screen's two interface lines.
#pragma once
#include <string>

extern std::string interfaceLine;  // the title screen's interface line
extern std::string sensorsLine;    // and its sensors line

void loadInterfaceChoice();
void chooseInterface();
