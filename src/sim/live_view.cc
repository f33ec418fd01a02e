/*
 * Turns the simulated arm and I/O card into text rows, reading both and changing neither.
 * simLiveView takes the sensor bits once, then lets the helpers above it format the rows, so the
 * order of its calls is the panel's layout. The padding in each helper is counted by hand to line
 * up with the headings.
 */
#include "sim/live_view.h"

#include <algorithm>
#include <cstdio>

#include "sim/arm.h"

namespace {

constexpr const char* channelNames[simChannels] = {"Base",      "Epaule",    "Coude",
                                                   "Poignet 1", "Poignet 2", "Doigt"};
// A false entry prints the dot whatever its sensor bit holds.
constexpr bool channelSensed[simChannels] = {true, true, true, true, false, true};
constexpr const char* lineOn = "●";
constexpr const char* lineOff = "○";
constexpr const char* noSensor = "·";

// The gripper picture: one column per this many steps of opening.
constexpr int32_t stepsPerColumn = 250;
constexpr int widestOpening = 14;  // columns
constexpr int objectColumns = simObjectWidth / stepsPerColumn;

std::string repeat(const char* piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

// "Base          1200    ○"
std::string channelLine(const SimArm& arm, uint8_t sensors, int c) {
  char buffer[48];
  // Nine columns for the name, eleven for the number and four spaces put the marker in column 25,
  // under "Capteurs". Padding counts bytes, so the names must stay plain ASCII and within nine
  // characters.
  std::snprintf(buffer, sizeof buffer, "%-9s%11ld    ", channelNames[c], long(arm.position[c]));
  const char* marker = !channelSensed[c] ? noSensor : (sensors >> c) & 1 ? lineOn : lineOff;
  return std::string(buffer) + marker;
}

// The fingers as two bars, as far apart as they are open, the object between.
std::string gripperPicture(const SimArm& arm) {
  // Widened to 64 bits so that the subtraction cannot overflow. An opening of 1600 steps gives
  // 1600 / 250 = 6 columns, 3500 or more gives 14, and a negative one gives 0.
  const int64_t opening = int64_t(arm.position[5]) - simReferenceEdge[5];
  int gap = int(std::clamp<int64_t>(opening / stepsPerColumn, 0, widestOpening));
  std::string inside;
  if (simObjectHeld(arm)) {
    inside = repeat("▒", objectColumns);
  } else if (simObjectBetweenFingers(arm)) {
    // The gap is never narrower than the object, or the margins would go negative. With a gap of 9
    // and an object of 4, left is 2 and the right side takes 3.
    gap = std::max(gap, objectColumns);
    const int left = (gap - objectColumns) / 2;
    inside = repeat(" ", left) + repeat("▒", objectColumns) + repeat(" ", gap - objectColumns - left);
  } else {
    inside = repeat(" ", gap);
  }
  return "        ▌" + inside + "▐";
}

std::string gripperState(const SimArm& arm) {
  if (simObjectHeld(arm)) return "Pince : serre l'objet";
  if (arm.position[5] <= simReferenceEdge[5]) return "Pince : fermée";
  return "Pince : ouverte";
}

std::string objectState(const SimArm& arm) {
  if (!arm.objectPresent) return "Objet : aucun";
  if (simObjectHeld(arm)) return "Objet : tenu";
  if (simObjectBetweenFingers(arm)) return "Objet : entre les doigts";
  return "Objet : hors de la pince";
}

// Eight markers, line 0 first; a line is on when its bit equals `onWhen`.
std::string lineMarkers(uint8_t byte, bool onWhen) {
  std::string s = "        ";
  for (int n = 0; n < 8; ++n) {
    const bool bit = (byte >> n) & 1;
    s += ' ';
    s += bit == onWhen ? lineOn : lineOff;
  }
  return s;
}

}  // namespace

std::vector<std::string> simLiveView() {
  const SimArm& arm = simArm();
  const SimIoCard& io = simIoCard();
  const uint8_t sensors = simSensorBits(arm);
  std::vector<std::string> lines;
  lines.reserve(20);
  lines.push_back("Bras simulé");
  lines.push_back("");
  lines.push_back("Axe         Position Capteurs");
  for (int c = 0; c < simChannels; ++c) lines.push_back(channelLine(arm, sensors, c));
  lines.push_back("");
  lines.push_back(gripperState(arm));
  lines.push_back(gripperPicture(arm));
  lines.push_back(objectState(arm));
  lines.push_back("");
  lines.push_back("Sorties  0 1 2 3 4 5 6 7");
  lines.push_back(lineMarkers(io.outputs, true));
  lines.push_back("");
  lines.push_back("Entrées  0 1 2 3 4 5 6 7");
  // Inputs are on at 0, outputs at 1: an input byte of 0xFE lights marker 0 alone.
  lines.push_back(lineMarkers(io.inputs, false));
  return lines;
}
