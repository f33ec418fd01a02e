// The framed screen: areas, colours, titles and function-key bars.
#pragma once
#include <string>

// The three areas that can be cleared.
enum ScreenArea { workArea = 0, messageArea = 1, lowerWorkArea = 2 };

// Shared by the title, alert and confirmation writers (at most 78 characters).
extern std::u32string titleBuffer;

void setColours(int foreground, int background);
void setNormalColours();   // 7 on 0
void setReverseColours();  // 0 on 7
void setHighColours();     // 15 on 0
void clearArea(ScreenArea area);
void drawFrameLine(int row, const char* left, const char* fill, const char* right);
void drawScreenFrame();
void centreText();
void showTitle(int n);
void drawKeyBar(int id);

// Writes UTF-8 text at an absolute screen position with the current colours.
void writeAt(int column, int row, const std::string& text);
// UTF-8 program text as code points (for titleBuffer), and back.
std::u32string codePoints(const std::string& utf8);
std::string utf8Text(const std::u32string& text);
// `piece` written `count` times.
std::string repeated(const char* piece, int count);
// A number right-aligned in `width` columns (wider numbers take their room).
std::string rightAligned(long value, int width);
