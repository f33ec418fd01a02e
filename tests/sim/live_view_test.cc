// The live view of the simulated arm and I/O card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/arm.h"
#include "sim/live_view.h"

namespace {

// Terminal columns of a UTF-8 line whose characters are all one column wide.
int columns(const std::string& s) {
  int n = 0;
  for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
  return n;
}

TEST(SimLiveView, ShowsTheStartPoseSensorsAndLines) {
  // Verify the whole panel at the start pose, with outputs 0 and 2 on and input 0 on (bit 0 reads 0).
  resetSimArm();
  resetSimIoCard();
  simIoCard().outputs = 0x05;
  simIoCard().inputs = 0xFE;
  const std::vector<std::string> expected = {
      "Bras simulé",
      "",
      "Axe         Position Capteurs",
      "Base            1200    ○",
      "Epaule          -800    ○",
      "Coude          -1500    ○",
      "Poignet 1        400    ○",
      "Poignet 2          0    ·",
      "Doigt            600    ○",
      "",
      "Pince : ouverte",
      "        ▌  ▐",
      "Objet : hors de la pince",
      "",
      "Sorties  0 1 2 3 4 5 6 7",
      "         ● ○ ● ○ ○ ○ ○ ○",
      "",
      "Entrées  0 1 2 3 4 5 6 7",
      "         ● ○ ○ ○ ○ ○ ○ ○",
  };
  EXPECT_EQ(simLiveView(), expected);
}

TEST(SimLiveView, DrawsTheFingersAndTheObject) {
  // Verify the gripper lines and Doigt's sensor marker for each state of the fingers and the object.
  struct Case {
    int32_t doigt;   // true position of channel 5
    bool placed;     // the object came between the fingers
    bool present;    // objectPresent
    const char* channelLine;
    const char* state;
    const char* picture;
    const char* object;
  };
  const Case cases[] = {
      {0, false, true, "Doigt              0    ●", "Pince : fermée", "        ▌▐",
       "Objet : hors de la pince"},
      {2000, true, true, "Doigt           2000    ○", "Pince : ouverte", "        ▌ ▒▒▒▒▒▒ ▐",
       "Objet : entre les doigts"},
      {1200, true, true, "Doigt           1200    ●", "Pince : serre l'objet", "        ▌▒▒▒▒▒▒▐",
       "Objet : tenu"},
      {1200, true, false, "Doigt           1200    ○", "Pince : ouverte", "        ▌    ▐",
       "Objet : aucun"},
      {900000, false, true, "Doigt         900000    ○", "Pince : ouverte",
       "        ▌              ▐", "Objet : hors de la pince"},
  };
  for (const Case& c : cases) {
    resetSimArm();
    simArm().position[5] = c.doigt;
    simArm().objectPlaced = c.placed;
    simArm().objectPresent = c.present;
    const std::vector<std::string> view = simLiveView();
    ASSERT_GE(view.size(), 13u);
    EXPECT_EQ(view[8], c.channelLine);
    EXPECT_EQ(view[10], c.state);
    EXPECT_EQ(view[11], c.picture);
    EXPECT_EQ(view[12], c.object);
  }
}

TEST(SimLiveView, EveryLineFitsBesideTheScreenWhateverThePositions) {
  // Verify no line grows past the panel's width, even with the most extreme 32-bit positions.
  resetSimArm();
  for (int c = 0; c < simChannels; ++c) simArm().position[c] = c % 2 ? INT32_MIN : INT32_MAX;
  for (const std::string& line : simLiveView()) EXPECT_LE(columns(line), simLiveViewWidth) << line;
}

}  // namespace
