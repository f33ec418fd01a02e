// Alerts, yes/no confirmations, numeric entry and the status fields of the
// teaching screens, all in the message area.
#pragma once
#include <cstdint>
#include <string>

void showMessage(int n);             // alert n, then waits for a key without reading it
// An alert with a text of its own, shown as the numbered ones are: centred in
// white at row 21 with " !!!" and a beep, an optional second centred line on
// row 22, then a wait for a key that is not read (it becomes the next command).
void showAlertText(const std::string& text, const std::string& secondLine = "");
// The same alert without the wait, for callers that read the key themselves.
void drawAlertText(const std::string& text, const std::string& secondLine = "");
void confirmYesNo(int a, int b);     // lastKey.code ends as 'O', 'o', 'N' or 'n'
inline bool confirmed();             // the last confirmation was yes
void readNumber(int16_t& value, int column, int row, int width, int minimum, int maximum);

void showPause();
void editPause();
void showSpeed();
void editSpeed();
void showStepIncrement();

#include "screen/keys.h"
inline bool confirmed() { return lastKey.code == 'O' || lastKey.code == 'o'; }
