// Alerts, yes/no confirmations, numeric entry and the status fields of the
// teaching screens, all in the message area.
#pragma once
#include <cstdint>

void showMessage(int n);             // alert n, then waits for a key without reading it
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
