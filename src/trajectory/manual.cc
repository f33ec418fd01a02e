#include "trajectory/manual.h"

#include "interface/card_map.h"
#include "interface/robot_interface.h"
#include "platform/keyboard.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "screen/dialogs.h"
#include "screen/keys.h"
#include "screen/layout.h"
#include "startup/program_state.h"
#include "trajectory/store.h"
#include "trajectory/teach.h"

bool teachingByJogging = false;

namespace {

// What limits a jog key beyond the 16-bit range every count keeps.
enum class JogLimit {
  none,
  wristRotation,  // channel 4 within -32767 .. 32767 (alert 7)
  gripperClose,   // after an automatic initialisation: low limit or grip sensor
  gripperOpen,    // after an automatic initialisation: high limit (alert 9)
};

// One jog key: the step bytes and direction mask given to moveSingleAxis, and
// the count it changes. A step byte is 0x40 + channel; bit c of the mask makes
// channel c move in the direction that lowers its count.
struct JogKey {
  char key;
  uint8_t firstStep;
  uint8_t secondStep;     // 0: one channel; 0x44: the wrist pair (channel 4 moves opposite)
  uint8_t directionMask;
  int channel;            // its count changes by sign x steps
  int sign;
  JogLimit limit;
};

constexpr JogKey jogKeys[] = {
    {'1', 0x40, 0x00, 0x00, channelBase, +1, JogLimit::none},           // Base monte
    {'A', 0x40, 0x00, 0x01, channelBase, -1, JogLimit::none},           // Base baisse
    {'2', 0x41, 0x00, 0x02, channelShoulder, -1, JogLimit::none},       // Epaule droite
    {'Z', 0x41, 0x00, 0x00, channelShoulder, +1, JogLimit::none},       // Epaule gauche
    {'3', 0x42, 0x00, 0x00, channelElbow, +1, JogLimit::none},          // Coude droite
    {'E', 0x42, 0x00, 0x04, channelElbow, -1, JogLimit::none},          // Coude gauche
    {'4', 0x43, 0x44, 0x08, channelWrist1, -1, JogLimit::none},         // Poignet devisse
    {'R', 0x43, 0x44, 0x10, channelWrist1, +1, JogLimit::none},         // Poignet visse
    {'5', 0x44, 0x00, 0x00, channelWrist2, +1, JogLimit::wristRotation},
    {'T', 0x44, 0x00, 0x10, channelWrist2, -1, JogLimit::wristRotation},
    {'6', 0x45, 0x00, 0x20, channelGripper, -1, JogLimit::gripperClose},  // Doigt ferme
    {'Y', 0x45, 0x00, 0x00, channelGripper, +1, JogLimit::gripperOpen},   // Doigt ouvre
};

// The legend of the jog screen; characters 17 and 32 of each line are its keys.
const char* const axisLegend[] = {
    "Base..........   1 : Monte      A : Baisse",
    "Epaule........   2 : Droite     Z : Gauche",
    "Coude.........   3 : Droite     E : Gauche",
    "Poignet.......   4 : Devisse    R : Visse",
    "Doigt.........   5 : Ferme      T : Ouvre",
};
constexpr int firstKeyOffset = 17, secondKeyOffset = 32;

// A count beyond this would no longer be the arm's position in 16 bits.
constexpr long countLimit = 32767;

// Refusal of a jog that would take channels 0 to 2 out of their 16-bit count.
constexpr int countAlert = -1;
const char* const countAlertText = "Vous avez atteint la limite de comptage de cet axe.";

const JogKey* findJogKey(uint8_t code) {
  for (const JogKey& k : jogKeys)
    if (uint8_t(k.key) == code) return &k;
  return nullptr;
}

bool withinCount(long count) { return count >= -countLimit && count <= countLimit; }

// The alert for a count that would leave its 16-bit range.
int rangeAlert(const JogKey& k) {
  if (k.channel == channelGripper) return k.sign < 0 ? 8 : 9;
  if (k.channel == channelWrist1 || k.channel == channelWrist2) return 7;
  return countAlert;
}

// Alert number that refuses the jog, or 0. `watchGrip` is set when the close
// must stop on the grip sensor; reading that sensor is part of the check.
int jogRefusal(const JogKey& k, const AxisPositions& position, int n, bool& watchGrip) {
  watchGrip = false;
  switch (k.limit) {
    case JogLimit::none:
    case JogLimit::wristRotation:
      break;
    case JogLimit::gripperClose:
      if (!program.autoReferenced) break;
      if (portIn(portConfig.interfacePort) & gripSensor) {
        if (position[channelGripper] - n < gripperLowLimit) return 8;
      } else {
        watchGrip = true;
      }
      break;
    case JogLimit::gripperOpen:
      if (program.autoReferenced && position[channelGripper] + n > gripperHighLimit) return 9;
      break;
  }
  if (!withinCount(long(position[k.channel]) + k.sign * n)) return rangeAlert(k);
  if (k.secondStep != 0 && !withinCount(long(position[channelWrist2]) - k.sign * n)) return 7;
  return 0;
}

// The key bar the jog loop's caller shows, with its status fields.
void redrawMessageArea() {
  const int bar = program.manualReferencing ? 16 : teachingByJogging ? 2 : 12;
  drawKeyBar(bar);
  showPause();
  if (bar != 16) showSpeed();  // bar 16 has no speed field
  showStepIncrement();
}

void refuse(int alert) {
  if (alert == countAlert) showAlertText(countAlertText);
  else showMessage(alert);
  redrawMessageArea();
}

// One jog: the limits, the move, then the count by the steps really made.
void jog(const JogKey& k) {
  AxisPositions& position = currentPointRecord().position;
  const int n = program.stepIncrement;
  bool watchGrip = false;
  if (int alert = jogRefusal(k, position, n, watchGrip)) {
    refuse(alert);
    return;
  }
  // The watch is armed only for this close: a watch left armed by a close too
  // short to test the sensor must not cut a later move short.
  program.gripWatch = watchGrip ? 1 : 0;
  moveSingleAxis(k.firstStep, k.secondStep, k.directionMask, int16_t(n));
  program.gripWatch = 0;
  const int made = k.channel == channelGripper ? program.stepsDone : n;
  position[k.channel] = int16_t(position[k.channel] + k.sign * made);
  if (k.secondStep != 0) position[channelWrist2] = int16_t(position[channelWrist2] - k.sign * n);
}

void changeStepIncrement(char key) {
  int16_t& n = program.stepIncrement;
  if (key == '+' && n < 1000) n = int16_t(n * 10);
  if (key == '-' && n > 1) n = int16_t(n / 10);
  showStepIncrement();
}

void setUnknownCoordinates() {
  TrajectoryPoint& point = currentPointRecord();
  point.x = point.y = point.z = unknownCoordinate;
}

// F4: Cartesian teaching, offered only while teaching by jogging.
void switchToCartesian() {
  if (!teachingByJogging || !program.positionFilePresent || !portConfig.sensorsEnabled ||
      trajectory.modifyCurrentPoint)
    return;
  setUnknownCoordinates();
  program.cartesianTeaching = true;
  cartesianTeach();
}

void functionKey() {
  switch (lastKey.code) {
    case keyF1:
      editPause();
      break;
    case keyF2:
      if (program.manualReferencing) lastKey.code = keyF3;  // "Mémorisation" ends the loop
      else editSpeed();
      break;
    case keyF4:
      switchToCartesian();
      break;
    default:
      break;
  }
}

void characterKey(uint8_t code) {
  if (code == '+' || code == '-') {
    changeStepIncrement(char(code));
  } else if (const JogKey* k = findJogKey(code)) {
    jog(*k);
  }
}

}  // namespace

void manualControl() {
  do {
    showJogAxes();
    readKeyCode();
    if (lastKey.extended) functionKey();
    else characterKey(lastKey.code);
  } while (!lastKeyIsEsc() && !lastKeyIs(keyF3));
  setUnknownCoordinates();
}

void drawJogScreen() {
  clearArea(workArea);
  drawAxisPanel();
  showStepIncrement();
  for (int i = 0; i < 5; ++i) {
    const std::string line = axisLegend[i];
    const int row = legendRow + 2 * i;
    setNormalColours();
    writeAt(legendColumn, row, line);
    setColours(15, 0);
    writeAt(legendColumn + firstKeyOffset, row, line.substr(firstKeyOffset, 1));
    writeAt(legendColumn + secondKeyOffset, row, line.substr(secondKeyOffset, 1));
  }
  setNormalColours();
}

void drawAxisPanel() {
  setNormalColours();
  for (int row = 4; row <= 18; ++row) writeAt(18, row, "│");
  writeAt(2, 4, "Point N°");
  for (int i = 0; i < 5; ++i) writeAt(3, 7 + 2 * i, "Axe " + std::to_string(i + 1));
}

void showJogAxes() {
  static constexpr int shownChannels[] = {channelBase, channelShoulder, channelElbow, channelWrist1,
                                          channelGripper};
  const AxisPositions& position = currentPointRecord().position;
  setReverseColours();
  writeAt(10, 4, rightAligned(trajectory.currentPoint, 6) + " ");
  for (int i = 0; i < 5; ++i)
    writeAt(10, 7 + 2 * i, rightAligned(position[shownChannels[i]], 6) + " ");
  setNormalColours();
}

