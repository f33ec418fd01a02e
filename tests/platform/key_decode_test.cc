// Tests of the decoding of terminal keys into the DOS keyboard stream.
#include <curses.h>
#include <gtest/gtest.h>

#include "platform/key_decode.h"

namespace {

std::string ext(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

// Verify curses key codes become 0 + the BIOS scan code, or the DOS control character.
TEST(KeyDecode, FunctionKeys) {
  const struct {
    int key;
    std::string bytes;
  } cases[] = {
      {KEY_F(1), ext(59)},   {KEY_F(10), ext(68)},  {KEY_F(13), ext(84)}, {KEY_F(22), ext(93)},
      {KEY_UP, ext(72)},     {KEY_DOWN, ext(80)},   {KEY_LEFT, ext(75)},  {KEY_RIGHT, ext(77)},
      {KEY_HOME, ext(71)},   {KEY_END, ext(79)},    {KEY_PPAGE, ext(73)}, {KEY_NPAGE, ext(81)},
      {KEY_IC, ext(82)},     {KEY_DC, ext(83)},     {KEY_BACKSPACE, "\b"}, {KEY_ENTER, "\r"},
      {KEY_MOUSE, ""},
  };
  for (const auto& c : cases) {
    const DecodedKey d = decodeCursesKey(c.key, true);
    EXPECT_EQ(d.bytes, c.bytes) << c.key;
    EXPECT_EQ(d.action, KeyAction::none) << c.key;
  }
}

// Verify F11, F12 and a resize are the platform's own, never the program's.
TEST(KeyDecode, PlatformKeys) {
  EXPECT_EQ(decodeCursesKey(KEY_F(11), true).action, KeyAction::nextInputLine);
  EXPECT_EQ(decodeCursesKey(KEY_F(12), true).action, KeyAction::toggleInputLine);
  EXPECT_EQ(decodeCursesKey(KEY_RESIZE, true).action, KeyAction::resize);
  EXPECT_EQ(decodeCursesKey(KEY_F(12), true).bytes, "");
}

// Verify characters: Enter 13, DEL as Backspace, Ctrl keys, Alt, CP437, Caps Lock.
TEST(KeyDecode, Characters) {
  const struct {
    int key;
    bool alt, caps;
    std::string bytes;
  } cases[] = {
      {'\r', false, false, "\r"},  {127, false, false, "\b"},  {8, false, false, "\b"},
      {27, false, false, "\x1b"},  {3, false, false, "\x03"},  {17, false, false, "\x11"},
      {19, false, false, "\x13"},  {'a', false, false, "a"},    {'a', false, true, "A"},
      {'Q', false, true, "q"},     {'5', false, true, "5"},     {'n', true, false, ext(49)},
      {'N', true, false, ext(49)}, {'1', true, false, ext(120)}, {'0', true, false, ext(129)},
      {'-', true, false, "\x1b-"}, {U'é', false, false, "\x82"}, {U'é', false, true, "\x82"},
      {U'€', false, false, ""},    {0, false, false, ext(3)},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeCursesKey(c.key, false, c.alt, c.caps).bytes, c.bytes) << c.key;
}

}  // namespace
