/*
 * Draws the framed text screen: the border, a centred title, and the areas and key bars inside it.
 * Tables hold the positions and wording, and the functions set colours, place the cursor and
 * write. Titles pass through the shared titleBuffer as code points, so centring counts characters
 * and not UTF-8 bytes. Clearing an area also resets the colours to normal, so callers choose
 * theirs after it.
 */
#include "screen/layout.h"

#include <cstdio>

#include "platform/screen.h"
#include "startup/program_state.h"

std::u32string titleBuffer;

namespace {

constexpr int normalForeground = 7, normalBackground = 0;

struct Rect {
  int left, top, right, bottom;
};
// Indexed by ScreenArea, so the order must follow the enum's values. The rectangles lie between
// the frame lines on rows 3, 19 and 23 and the borders in columns 1 and 80.
constexpr Rect areaRects[] = {
    {2, 4, 79, 18},   // workArea
    {2, 20, 79, 22},  // messageArea
    {2, 6, 79, 18},   // lowerWorkArea
};

struct Title {
  int number;
  const char* text;
};
// Looked up by number and not by position, so the numbering may have gaps.
constexpr Title screenTitles[] = {
    {0, "I N I T I A L I S A T I O N "},
    {1, "M E N U   P R I N C I P A L"},
    {2, "A P P R E N T I S S A G E"},
    {4, "T E S T   E T   M O D I F I C A T I O N"},
    {5, "P O I N T   S U I V A N T"},
    {6, "P O I N T   P R E C E D E N T"},
    {7, "M O D I F I C A T I O N   D E   L A   V I T E S S E"},
    {8, "M O D I F I C A T I O N   D U   P O I N T"},
    {9, "A J O U T   D ' U N   P O I N T"},
    {10, "S U P P R E S S I O N   D ' U N P O I N T"},
    {11, "R E S T I T U T I O N   D ' U N E   T R A J E C T O I R E"},
    {12, "E N T R E E   /   S O R T I E"},
    {13, "S A U V E R   U N E   T R A J E C T O I R E"},
    {14, "R E C U P E R E R   U N E   T R A J E C T O I R E"},
    {17, "P O I N T   D E   R E B O U C L A G E"},
    {18, "F I N   D U   P R O G R A M M E"},
};

struct KeyLabel {
  int column, row;
  const char* text;
};
// Bar 3 fills all seven label slots; a bar with more labels needs a larger array.
struct KeyBar {
  int id;
  KeyLabel labels[7];  // unused entries have text nullptr
};

// The labels of every bar, at their (column, row). Bar 2's F4 label is drawn
// separately because it depends on the Cartesian functions being available.
constexpr KeyBar keyBars[] = {
    {1, {{5, 21, " F1 │ Automatique     "}, {30, 21, " F2 │ Manuelle        "}, {55, 21, " Esc│ Fin             "}}},
    {2, {{5, 20, " F1 │ Pause :          "}, {30, 20, " F2 │ Vitesse :        "}, {55, 20, " F3 │ Point suivant    "},
         {30, 22, " +/- │ Nb de pas :     "}, {55, 22, " Esc │ Fin             "}}},
    {3, {{4, 20, " F1 │ Apprentissage   "}, {30, 20, " F2 │ Tests et Modifs "}, {56, 20, " F3 │ Restitution     "},
         {4, 22, " F4 │ Lit/Sauve "}, {23, 22, " F5 │ Référence "}, {42, 22, " F6 │ E/S       "},
         {61, 22, " Esc │ Fin       "}}},
    {4, {{39, 21, " F2 │ Restitution "}, {61, 21, " Esc │ Fin      "}}},
    {5, {{7, 21, " F1 │ Modification "}, {56, 21, " Esc │ Fin         "}}},
    {6, {{6, 20, " F1 │ Précédent    "}, {31, 20, " F2 │ Suivant      "}, {56, 20, " F3 │ Rebouclage   "},
         {14, 22, " F4 │ Modification "}, {48, 22, " Esc │ Fin         "}}},
    {8, {{4, 21, " F1 │ Répertoire "}, {23, 21, " F2 │ Sauver     "}, {42, 21, " F3 │ Récupérer  "},
         {61, 21, " Esc │ Fin       "}}},
    {9, {{10, 21, " F1 │ Mode pas à pas  "}, {50, 21, " F2 │ Mode cartésien  "}}},
    {10, {{7, 20, " F1 │ Pause :        "}, {30, 20, " F2 │ Vitesse :       "}, {54, 20, " F3 │ Modification   "},
          {7, 22, " F4 │ Point suivant  "}, {30, 22, " F5 │ Mode pas à pas  "}, {54, 22, " Esc │ Fin           "}}},
    {12, {{5, 20, " F1 │ Pause :          "}, {30, 20, " F2 │ Vitesse :        "}, {5, 22, " F3 │ Mémorisation     "},
          {30, 22, " +/- │ Nb de pas :     "}, {55, 22, " Esc │ Fin            "}}},
    {13, {{6, 20, " F1 │ Pause :        "}, {30, 20, " F2 │ Vitesse :      "}, {55, 20, " F3 │ Coordonnées    "},
          {55, 22, " Esc │ Fin           "}}},
    {14, {{56, 21, " Esc │ Annulation   "}}},
    {15, {{9, 21, " Répertoire du disque : "}, {60, 21, " Esc │ Fin   "}}},
    {16, {{5, 20, " F1 │ Pause     :      "}, {5, 22, " F2 │ Mémorisation     "}, {30, 22, " +/- │ Nb de pas :     "},
          {55, 22, " Esc │ Fin            "}}},
    {17, {{3, 22, " F1 │ Editer un texte  "}, {29, 22, " F2 │ Compiler un texte"}, {55, 22, " Esc │ Fin             "}}},
    {18, {{3, 22, " F1 │ Avec les E/S     "}, {29, 22, " F2 │ Sans les E/S     "}, {55, 22, " Esc │ Fin             "}}},
};

}  // namespace

std::u32string codePoints(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    char32_t ch;
    const size_t length = decodeUtf8(utf8, i, ch);
    out += length ? ch : cp437ToUnicode(uint8_t(utf8[i]));  // as the screen shows a stray byte
    // A length of 0 means the byte did not decode; stepping over it alone keeps the loop moving
    // and lets the next byte start a new sequence.
    i += length ? length : 1;
  }
  return out;
}

std::string utf8Text(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) appendUtf8(out, c);
  return out;
}


void setColours(int foreground, int background) {
  setTextColour(foreground);
  setTextBackground(background);
}
void setNormalColours() { setColours(normalForeground, normalBackground); }
void setReverseColours() { setColours(0, 7); }
void setHighColours() { setColours(15, 0); }

void clearArea(ScreenArea area) {
  const Rect& r = areaRects[area];
  setNormalColours();
  // The window is narrowed so that clearWindow wipes this area only and leaves the frame standing.
  setWindow(r.left, r.top, r.right, r.bottom);
  clearWindow();
  // Widened again at once, because the writers place text by whole-screen columns and rows.
  setWindow(1, 1, screenColumns, screenRows - 1);
}

void writeAt(int column, int row, const std::string& text) {
  gotoXY(column, row);
  writeText(text);
}

std::string repeated(const char* piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// A value of 7 in width 4 gives three spaces and the digit.
std::string rightAligned(long value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%*ld", width, value);
  return buffer;
}

// One corner, 78 fill pieces and another corner make 80 columns. The pieces are strings because a
// box-drawing character takes several bytes in UTF-8.
void drawFrameLine(int row, const char* left, const char* fill, const char* right) {
  writeAt(1, row, std::string(left) + repeated(fill, 78) + right);
}

void drawScreenFrame() {
  setNormalColours();
  setWindow(1, 1, screenColumns, screenRows - 1);
  clearWindow();
  // The sides go first on every row; the lines drawn afterwards replace them on rows 3 and 19 with
  // the joining pieces.
  for (int row = 2; row <= 22; ++row) {
    writeAt(1, row, "║");
    writeAt(80, row, "║");
  }
  drawFrameLine(1, "╔", "═", "╗");
  drawFrameLine(3, "╠", "═", "╣");
  drawFrameLine(19, "╠", "═", "╣");
  drawFrameLine(23, "╚", "═", "╝");
}

// Pads both ends of titleBuffer equally, to 76 or 77 characters: 27 characters get 25 spaces on
// each side, 40 get 18. Text of 76 characters or more gets no padding. The spaces on the right
// matter too, since they overwrite what a longer text left on the row.
void centreText() {
  int n = (77 - int(titleBuffer.size())) / 2;
  for (int i = 0; i < n; ++i) {
    titleBuffer = U" " + titleBuffer + U" ";
    if (titleBuffer.size() > 78) titleBuffer.resize(78);
  }
}

void showTitle(int n) {
  setHighColours();
  titleBuffer.clear();
  // A number without an entry leaves the buffer empty, which centreText turns into 76 spaces, so
  // the title row is blanked.
  for (const Title& t : screenTitles)
    if (t.number == n) titleBuffer = codePoints(t.text);
  centreText();
  // From column 3, a padded title of 77 characters ends in column 79, just short of the border.
  writeAt(3, 2, utf8Text(titleBuffer));
  setNormalColours();
}

void drawKeyBar(int id) {
  clearArea(messageArea);
  // Must follow clearArea, which switches back to the normal colours.
  setReverseColours();
  // Bar ids have gaps, so the table is searched; an id without an entry and without a special case
  // below leaves the message area empty.
  for (const KeyBar& bar : keyBars) {
    if (bar.id != id) continue;
    for (const KeyLabel& label : bar.labels)
      if (label.text) writeAt(label.column, label.row, label.text);
  }
  if (id == 2 && portConfig.sensorsEnabled && program.positionFilePresent)
    writeAt(5, 22, " F4 │ Mode cartesien   ");
  // This label is built here because it carries the current cycle count, padded to four columns so
  // that the bar keeps its width for counts up to 9999.
  if (id == 4) writeAt(5, 21, " F1 │ Nombre de cycles : " + rightAligned(program.cycleCount, 4) + " ");
  setNormalColours();
}
