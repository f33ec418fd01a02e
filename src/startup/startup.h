// The program: start-up sequence, main menu and end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Runs the whole program; returns its exit status.
int runProgram(const std::vector<std::string>& arguments);

void showTitleScreen();
void mainMenu();
void confirmExit();
void chooseEntryMode();
[[noreturn]] void endProgram();
void setCursorShape(uint8_t startLine, uint8_t endLine);
bool fileExists(const std::string& name);
