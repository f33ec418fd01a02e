#include "screen/dialogs.h"

#include <string>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "screen/layout.h"
#include "startup/program_state.h"
#include "startup/startup.h"
#include "trajectory/store.h"

namespace {

const char* const alertMessages[] = {
    "Il n'ya pas de trajectoire en cours.",
    "On ne peut aller au-delà de 1000 points.",
    "Vous êtes déja sur le dernier point.",
    "Vous êtes déja sur premier point.",
    "Suppression impossible sur le point 0.",
    "Modification impossible sur le point 0.",
    "Ce fichier n'existe pas.",
    "Vous avez atteint la limite de rotation de la pince.",
    "Vous avez atteint la limite de serrage de la pince.",
    "Vous avez atteint la limite d'ouverture de la pince.",
};

const char* const confirmPhrases[] = {
    "",
    "La trajectoire en cours sera effacée.",
    "Sortie du programme.",
    "Veuillez confirmer (O/N) : ",
    "Suppression du point courant.",
    "Ce fichier existe déja.",
};

void writeTitleBufferAt(int column, int row) {
  gotoXY(column, row);
  for (char32_t c : titleBuffer) writeCodePoint(c);
}

// Writes the text centred from column 2 of the row, in the current colours.
void writeCentred(const std::string& text, int row) {
  titleBuffer = codePoints(text);
  centreText();
  writeTitleBufferAt(2, row);
}

// Writes the centred text in white at column 2 of row 21 of a cleared message area.
void showCentred(const std::string& text) {
  clearArea(messageArea);
  setHighColours();
  writeCentred(text, 21);
}

// The typed characters, right-aligned so the last one sits in column + width - 1.
void showField(const std::string& typed, int column, int row, int width) {
  gotoXY(column, row);
  writeText(std::string(width + 1, ' '));
  gotoXY(column + width - int(typed.size()), row);
  writeText(typed);
  gotoXY(column + width, row);
}

// The typed text as a signed 16-bit number; anything else counts as 0.
int parseTyped(const std::string& typed) {
  if (typed.empty() || typed == "-") return 0;
  long value = 0;
  size_t i = typed[0] == '-' ? 1 : 0;
  for (; i < typed.size(); ++i) {
    value = value * 10 + (typed[i] - '0');
    if (value > 32768) return 0;
  }
  if (typed[0] == '-') value = -value;
  if (value < -32768 || value > 32767) return 0;
  return int(value);
}

}  // namespace

void showMessage(int n) { showAlertText(alertMessages[n]); }

void showAlertText(const std::string& text, const std::string& secondLine) {
  drawAlertText(text, secondLine);
  waitForKey();
}

void drawAlertText(const std::string& text, const std::string& secondLine) {
  showCentred(" " + text + " !!!");
  if (!secondLine.empty()) writeCentred(secondLine, 22);
  setNormalColours();
  writeText("\a");
}

void confirmYesNo(int a, int b) {
  showCentred(std::string("Attention! ") + confirmPhrases[a] + " " + confirmPhrases[b]);
  for (;;) {
    readKeyCode();
    uint8_t c = lastKey.code;
    // Only the typed letters answer: End, whose scan code 79 is the code of "O",
    // must not end the program or erase a trajectory by accident.
    if (!lastKey.extended && (c == 'O' || c == 'o' || c == 'N' || c == 'n')) break;
    if (c == keyEsc) {
      lastKey.code = 'N';
      break;
    }
  }
  setNormalColours();
}

void readNumber(int16_t& value, int column, int row, int width, int minimum, int maximum) {
  setCursorShape(11, 12);
  setReverseColours();
  for (;;) {
    std::string typed;
    showField(typed, column, row, width);
    uint8_t ch = 0;
    while (int(typed.size()) < width) {
      ch = readChar();
      if (ch == keyEnter || ch == keyEsc) break;
      if (ch == keyBackspace) {
        if (typed.empty()) continue;
        typed.pop_back();
      } else if ((ch >= '0' && ch <= '9') || (ch == '-' && typed.empty())) {
        typed += char(ch);
      } else {
        continue;
      }
      showField(typed, column, row, width);
    }
    lastKey.code = ch;
    if (ch == keyEsc) break;
    int number = parseTyped(typed);
    if (number >= minimum && number <= maximum) {
      value = int16_t(number);
      break;
    }
  }
  setNormalColours();
  setCursorShape(31, 0);
}

// A status value in reverse video, right-aligned in `width` columns.
static void showStatusValue(int column, int row, int value, int width) {
  setReverseColours();
  writeAt(column, row, rightAligned(value, width));
  setNormalColours();
}

void showPause() {
  showStatusValue(24, 20, currentPointRecord().pause, 3);
  setCursorShape(31, 31);
}

void editPause() {
  readNumber(currentPointRecord().pause, 23, 20, 4, 0, 999);
  lastKey.code = keyF1;
}

void showSpeed() {
  showStatusValue(49, 20, currentPointRecord().speed, 3);
  setCursorShape(31, 31);
}

void editSpeed() {
  readNumber(currentPointRecord().speed, 49, 20, 3, 1, 99);
  lastKey.code = keyF2;
}

void showStepIncrement() { showStatusValue(48, 22, program.stepIncrement, 4); }
