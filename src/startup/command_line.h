// The command line: the general-purpose port addresses and the usage text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class CommandLineReason { incorrectParameter, invalidAddress };

void parseCommandLine(const std::vector<std::string>& arguments);
void printUsage();
[[noreturn]] void commandLineError(CommandLineReason reason);
uint16_t parsePortAddress(const std::string& text);
