// Tests of key scripts and the keyboard services in headless mode.
#include <gtest/gtest.h>

#include "platform/exit.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "sim/arm.h"
#include "support/test_machine.h"

namespace {

std::string bytesOf(const std::vector<KeyScriptItem>& items) {
  std::string out;
  for (const KeyScriptItem& item : items) {
    EXPECT_FALSE(item.setsInputs);
    out += static_cast<char>(item.value);
  }
  return out;
}

std::string ext(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

// Verify every special key name gives the characters the DOS keyboard sends.
TEST(KeyScript, SpecialKeysGiveTheirCharacters) {
  const struct {
    const char* script;
    std::string bytes;
  } cases[] = {
      {"<Esc>", "\x1b"}, {"<Enter>", "\r"}, {"<BS>", "\b"}, {"<Tab>", "\t"}, {"<lt>", "<"},
      {"<F1>", ext(59)}, {"<F7>", ext(65)}, {"<F10>", ext(68)},
      {"<S-F1>", ext(84)}, {"<S-F10>", ext(93)},
      {"<Up>", ext(72)}, {"<Down>", ext(80)}, {"<Left>", ext(75)}, {"<Right>", ext(77)},
      {"<Home>", ext(71)}, {"<End>", ext(79)}, {"<PgUp>", ext(73)}, {"<PgDn>", ext(81)},
      {"<Ins>", ext(82)}, {"<Del>", ext(83)},
      {"<C-A>", "\x01"}, {"<C-C>", "\x03"}, {"<C-Q>", "\x11"}, {"<C-S>", "\x13"}, {"<C-Z>", "\x1a"},
      {"<A-A>", ext(30)}, {"<A-N>", ext(49)}, {"<A-Q>", ext(16)}, {"<A-Z>", ext(44)}, {"<A-M>", ext(50)},
      {"<A-1>", ext(120)}, {"<A-9>", ext(128)}, {"<A-0>", ext(129)},
      {"<esc><f2>", "\x1b" + ext(60)},  // names ignore case
      {"ab\nc\r\nd", "abcd"},           // line breaks are not keys
      {"é<lt>", "\x82<"},              // non-ASCII as its CP437 byte
  };
  for (const auto& c : cases) EXPECT_EQ(bytesOf(parseKeyScript(c.script)), c.bytes) << c.script;
}

// Verify unknown names and characters without a CP437 byte are refused in French.
TEST(KeyScript, BadScriptsAreRefused) {
  for (const char* bad : {"<F11>", "<Foo>", "<A-#>", "<C-1>", "€", "<inputs=F>", "<Esc",
                          "caf\xe9", "\xe9" "ab", "\xc3", "\xc0\x80", "a\x82"}) {  // not UTF-8
    try {
      parseKeyScript(bad);
      ADD_FAILURE() << bad;
    } catch (const ProgramExit& e) {
      EXPECT_EQ(e.code, 2) << bad;
      EXPECT_TRUE(e.report.starts_with("ROVAN_KEYS : ")) << e.report;
    }
  }
}

// Verify <inputs=XX> is an item of its own with its hexadecimal value.
TEST(KeyScript, InputsItems) {
  const std::vector<KeyScriptItem> items = parseKeyScript("a<inputs=Fe>b");
  const std::vector<KeyScriptItem> expected = {{false, 'a'}, {true, 0xFE}, {false, 'b'}};
  EXPECT_EQ(items, expected);
}

// Verify the inputs change at the start and right after the key before them is read.
TEST(Keyboard, InputsChangeWhenTheKeyBeforeIsRead) {
  TestMachine m("<inputs=7f>a<inputs=fe><F1><inputs=00>b");
  EXPECT_EQ(simIoCard().inputs, 0x7F);
  EXPECT_EQ(readChar(), 'a');
  EXPECT_EQ(simIoCard().inputs, 0xFE);
  EXPECT_EQ(readChar(), 0);
  EXPECT_EQ(simIoCard().inputs, 0xFE);
  EXPECT_EQ(readChar(), 59);
  EXPECT_EQ(simIoCard().inputs, 0x00);
  EXPECT_EQ(readChar(), 'b');
}

// Verify a used-up script ends the run with status 3, at readChar and waitForKey.
TEST(Keyboard, UsedUpScriptEndsWithStatus3) {
  {
    TestMachine m("x");
    EXPECT_EQ(readChar(), 'x');
    EXPECT_EQ(exitStatusOf([] { readChar(); }), 3);
  }
  {
    TestMachine m;
    EXPECT_EQ(exitStatusOf([] { waitForKey(); }), 3);
  }
}

// Verify keyPressed and waitForKey look without consuming; reads are traced.
TEST(Keyboard, PeekingDoesNotConsume) {
  TestMachine m("q<Up>");
  EXPECT_TRUE(keyPressed());
  waitForKey();
  EXPECT_EQ(readChar(), 'q');
  EXPECT_EQ(readChar(), 0);
  EXPECT_TRUE(keyPressed());
  EXPECT_EQ(readChar(), 72);
  EXPECT_FALSE(keyPressed());
  EXPECT_EQ(m.trace(), "key 71\nkey 00\nkey 48\n");
}

// Verify readLine echoes, edits with Backspace, ignores extended keys and stops at Enter.
TEST(Keyboard, ReadLineEditsAndEchoes) {
  TestMachine m("TRAJX<BS><F1>1é<Enter>");
  gotoXY(3, 5);
  EXPECT_EQ(readLine(), "TRAJ1\x82");
  EXPECT_EQ(text(3, 5, 7), "TRAJ1é ");
  EXPECT_EQ(cursorColumn(), 1);
  EXPECT_EQ(cursorRow(), 6);
}

// Verify readLine keeps at most maxLength characters.
TEST(Keyboard, ReadLineStopsAtItsLength) {
  TestMachine m("abcdef<Enter>");
  EXPECT_EQ(readLine(3), "abc");
}

}  // namespace
