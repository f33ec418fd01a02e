/*
 * Brings the program up, runs the main menu and ends it. runProgram resets the state, calls
 * startUp once, then alternates mainMenu and confirmExit until endProgram leaves through
 * exitProgram. The menus talk through the shared lastKey: a read fills it, the caller tests it,
 * and dispatch clears its code after a handled key.
 */
#include "startup/startup.h"

#include "files/trajectory_files.h"
#include "interface/initialise.h"
#include "language/directives.h"
#include "language/text_tools.h"
#include "platform/bios.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "screen/dialogs.h"
#include "screen/keys.h"
#include "screen/layout.h"
#include "startup/command_line.h"
#include "startup/interface_choice.h"
#include "startup/program_state.h"
#include "startup/timing.h"
#include "trajectory/playback.h"
#include "trajectory/store.h"
#include "trajectory/teach.h"
#include "trajectory/test_modify.h"

namespace {

// The product name in block letters, drawn with the lower half block.
const char* const logo[] = {
    "▄▄▄▄▄▄▄▄      ▄▄▄▄▄▄    ▄▄      ▄▄    ▄▄▄▄▄▄    ▄▄      ▄▄",
    "▄▄      ▄▄  ▄▄      ▄▄  ▄▄      ▄▄  ▄▄      ▄▄  ▄▄▄▄    ▄▄",
    "▄▄▄▄▄▄▄▄    ▄▄      ▄▄  ▄▄      ▄▄  ▄▄▄▄▄▄▄▄▄▄  ▄▄  ▄▄  ▄▄",
    "▄▄    ▄▄    ▄▄      ▄▄    ▄▄  ▄▄    ▄▄      ▄▄  ▄▄    ▄▄▄▄",
    "▄▄      ▄▄    ▄▄▄▄▄▄        ▄▄      ▄▄      ▄▄  ▄▄      ▄▄",
};

// A short notice in the title screen's box: which keys change the interface.
const char* const notice = "T : port parallèle   U : carte à capteurs";

// `text` centred in `width` columns (counted in characters, not bytes).
std::string centred(const std::string& text, int width) {
  int length = 0;
  // UTF-8 continuation bytes are not counted, so "è" is one column. The 41-character notice in 55
  // columns gets 7 spaces on either side; text must not be longer than width, or the space counts
  // go negative.
  for (unsigned char c : text) length += (c & 0xC0) != 0x80;
  int left = (width - length) / 2;
  return std::string(left, ' ') + text + std::string(width - length - left, ' ');
}

// The choice offered before test and playback: run the directives or not.
// Returns false when it was left with Esc.
bool chooseInputsOutputs() {
  drawKeyBar(18);
  readExtendedKey();
  // Any other key but Esc keeps the earlier setting and still counts as going on.
  if (lastKeyIs(keyF1)) program.withInputsOutputs = true;
  else if (lastKeyIs(keyF2)) program.withInputsOutputs = false;
  return !lastKeyIsEsc();
}

bool refuseWithoutTrajectory() {
  // True means refused. Callers test it before chooseInputsOutputs, so an empty trajectory never
  // leads to the inputs and outputs question.
  if (trajectory.pointCount != 0) return false;
  showMessage(0);
  return true;
}

void startTeaching() {
  showTitle(2);
  chooseEntryMode();
  if (trajectory.pointCount != 0) {
    confirmYesNo(1, 3);
    if (!confirmed()) return;
    trajectory.loopPoint = 0;
    program.speedFactor = 10;
    // Setting speedFactor alone would leave the old step delay in the driver.
    applySpeed(10);
  }
  if (program.cartesianTeaching) cartesianProgramming();
  else teachMode();
}

void inputOutputMenu() {
  do {
    drawScreenFrame();
    showTitle(12);
    drawKeyBar(17);
    readExtendedKey();
    if (lastKeyIs(keyF1)) {
      editTrajectoryText();
    } else if (lastKeyIs(keyF2)) {
      program.directivesLoaded = runCompiler(trajectory.pointCount);
    }
  } while (!lastKeyIsEsc());
  lastKey = KeyCode{keyF6, true};
}

void dispatch() {
  switch (lastKey.code) {
    case keyF1:
      startTeaching();
      break;
    case keyF2:
      if (!refuseWithoutTrajectory() && chooseInputsOutputs()) testAndModify();
      break;
    case keyF3:
      if (!refuseWithoutTrajectory() && chooseInputsOutputs()) runPlayback();
      break;
    case keyF4:
      fileMenu();
      break;
    case keyF5:
      initialiseArm();
      break;
    case keyF6:
      if (!refuseWithoutTrajectory()) inputOutputMenu();
      break;
    default:
      return;
  }
  lastKey.code = 0;
}

void startUp(const std::vector<std::string>& arguments) {
  parseCommandLine(arguments);
  // The ports are assigned before the first portOut and portIn below.
  assignGeneralPorts(portConfig.inputPort, portConfig.outputPort);
  clearDirectives();
  program.directivesLoaded = false;
  program.withInputsOutputs = false;
  program.outputState = 0;
  portOut(portConfig.outputPort, 0);
  program.inputState = uint16_t(~portIn(portConfig.inputPort));
  setWindow(1, 1, screenColumns, screenRows);
  clearWindow();
  program.stepIncrement = 100;
  program.cycleCount = 0;
  trajectory.currentPoint = 0;
  program.statusPause = 0;
  trajectory.loopPoint = 0;
  trajectory.pointCount = 0;
  program.speedFactor = 10;
  program.manualReferencing = false;
  program.cartesianTeaching = false;
  for (double& c : program.referenceCorrections) c = 0.0;
  program.handOpening = 0;
  program.positionFilePresent = fileExists("POSITION.INI");
  setCursorShape(31, 0);
  // Order matters from here: the calibration uses the speedFactor set above and gives the delay
  // that chooseInterface passes on, and loadInterfaceChoice fills the lines that showTitleScreen
  // draws.
  calibrateTiming();
  loadInterfaceChoice();
  showTitleScreen();
  chooseInterface();
  setMoveFeedback(program.gripWatch, program.stepsDone);
  drawScreenFrame();
  do {
    // Set again on each pass, so only the latest attempt decides whether to repeat.
    program.targetReachable = true;
    initialiseArm();
  } while (!program.targetReachable);
  if (lastKeyIsEsc()) endProgram();
}

}  // namespace

int runProgram(const std::vector<std::string>& arguments) {
  resetProgramState();
  startUp(arguments);
  // mainMenu returns on Esc and confirmExit when the user declines, which reopens the menu; the
  // loop itself has no exit.
  for (;;) {
    mainMenu();
    confirmExit();
  }
}

void showTitleScreen() {
  setWindow(1, 1, screenColumns, screenRows - 1);
  setColours(4, 1);
  clearWindow();
  const std::string indent(20, ' ');
  writeAt(1, 1, indent + "╔" + repeated("═", 43) + "╗");
  writeAt(1, 2, indent + "║    C O M M A N D E    D U    R O B O T    ║");
  writeAt(1, 3, indent + "║          P E D A G O G I Q U E            ║");
  writeAt(1, 4, indent + "╚" + repeated("═", 43) + "╝");
  setTextColour(140);
  for (int i = 0; i < 5; ++i) writeAt(11, 9 + i, logo[i]);
  setTextColour(4);
  const std::string boxIndent(14, ' ');
  writeAt(1, 20, boxIndent + "╔" + repeated("═", 55) + "╗");
  writeAt(1, 21, interfaceLine);
  writeAt(1, 22, sensorsLine);
  writeAt(1, 23, boxIndent + "║" + centred(notice, 55) + "║");
  writeAt(1, 24, boxIndent + "╚" + repeated("═", 55) + "╝");
}

void mainMenu() {
  trajectory.modifyCurrentPoint = false;
  for (;;) {
    showTitle(1);
    clearArea(workArea);
    drawKeyBar(3);
    readExtendedKey();
    if (lastKeyIsEsc()) return;
    dispatch();
  }
}

void confirmExit() {
  showTitle(18);
  confirmYesNo(2, 3);
  if (confirmed()) endProgram();
}

void chooseEntryMode() {
  // Cartesian entry is offered only with the sensor card and a POSITION.INI found at start-up;
  // otherwise jogging is chosen without asking.
  if (portConfig.sensorsEnabled && program.positionFilePresent) {
    drawKeyBar(9);
    do readKeyCode();
    while (!(lastKeyIs(keyF1) || lastKeyIs(keyF2)));
    program.cartesianTeaching = lastKeyIs(keyF2);
  } else {
    program.cartesianTeaching = false;
  }
  // Clears the key just used, so that the next test of lastKey does not see it.
  lastKey.code = 0;
}

void endProgram() {
  setNormalColours();
  setWindow(1, 1, screenColumns, screenRows);
  clearWindow();
  setCursorShape(11, 12);
  // Must follow setCursorShape, which sets the Caps Lock and Num Lock flags cleared here.
  biosWriteByte(biosKeyboardStatus, 0);
  exitProgram(0);
}

void setCursorShape(uint8_t startLine, uint8_t endLine) {
  // The index port selects the controller register that the next data write reaches: 10 is the
  // cursor's first scan line, 11 its last.
  portOut(crtcMonoIndex, 10);
  portOut(crtcMonoData, startLine);
  portOut(crtcMonoIndex, 11);
  portOut(crtcMonoData, endLine);
  biosWriteByte(biosKeyboardStatus, keyboardCapsLock | keyboardNumLock);
}

bool fileExists(const std::string& name) {
  DosFile file;
  // Twelve characters hold a DOS 8.3 name such as "POSITION.INI". Any failure to open counts as
  // absent.
  if (dosOpenRead(file, name.substr(0, 12)) != dosOk) return false;
  dosClose(file);
  return true;
}
