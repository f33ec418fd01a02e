// Parsing of key scripts into the characters the program will read.
#include "platform/key_script.h"

#include <cctype>

#include "platform/exit.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

std::string extended(uint8_t scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct NamedKey {
  const char* name;  // lower case
  std::string bytes;
};

// Searched before the function and modified keys. Names must be lower case here, since
// specialKeyBytes lowers its argument before comparing.
const NamedKey namedKeys[] = {
    {"esc", "\x1b"},         {"enter", "\r"},           {"bs", "\b"},
    {"tab", "\t"},           {"lt", "<"},               {"up", extended(scan::up)},
    {"down", extended(scan::down)},   {"left", extended(scan::left)},
    {"right", extended(scan::right)}, {"home", extended(scan::home)},
    {"end", extended(scan::end)},     {"pgup", extended(scan::pageUp)},
    {"pgdn", extended(scan::pageDown)}, {"ins", extended(scan::insert)},
    {"del", extended(scan::del)},
};

// "f1".."f10" and "s-f1".."s-f10".
std::string functionKey(std::string_view name) {
  // The scan codes of F1 to F10 are consecutive, so an offset is enough: "s-f3" gives shiftF1 + 2.
  // Forms such as "f0", "f01" or "f11" give an empty string, meaning unknown.
  uint8_t first = scan::f1;
  if (name.starts_with("s-")) {
    first = scan::shiftF1;
    name.remove_prefix(2);
  }
  if (name.size() < 2 || name[0] != 'f') return "";
  const std::string_view digits = name.substr(1);
  if (digits == "10") return extended(first + 9);
  if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '9') return extended(first + digits[0] - '1');
  return "";
}

// "c-a".."c-z" and "a-a".."a-z", "a-0".."a-9".
std::string modifiedKey(std::string_view name) {
  if (name.size() != 3 || name[1] != '-') return "";
  const char c = name[2];
  // Ctrl+letter is the letter's place in the alphabet: "c-a" gives 1 and "c-z" gives 26.
  if (name[0] == 'c' && c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 1));
  if (name[0] == 'a' && altScanCode(c) != 0) return extended(altScanCode(c));
  return "";
}

[[noreturn]] void scriptError(const std::string& what) {
  throw ProgramExit{2, "ROVAN_KEYS : " + what};
}

void addBytes(std::vector<KeyScriptItem>& items, std::string_view bytes) {
  for (char c : bytes) items.push_back(KeyScriptItem{false, static_cast<uint8_t>(c)});
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// <inputs=XX>: exactly two hexadecimal digits.
bool parseInputs(std::string_view name, uint8_t& value) {
  // Nine characters are the seven of "inputs=" plus two digits, which also makes the indexing
  // below valid. "inputs=3F" gives 3 * 16 + 15 = 63. Any other form returns false and ends up
  // reported as an unknown key.
  if (!lower(name).starts_with("inputs=") || name.size() != 9) return false;
  const int high = hexValue(name[7]), low = hexValue(name[8]);
  if (high < 0 || low < 0) return false;
  value = static_cast<uint8_t>(high * 16 + low);
  return true;
}

}  // namespace

uint8_t altScanCode(char c) {
  // Indexed by alphabet position, not keyboard position: 'n' is entry 13, which holds 49.
  static const uint8_t letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'z') return letters[c - 'a'];
  // Digits follow the keyboard row, where 0 comes after 9: '1' gives 120, '9' gives 128 and '0'
  // gives 129.
  if (c >= '1' && c <= '9') return static_cast<uint8_t>(120 + c - '1');
  if (c == '0') return 129;
  return 0;
}

// An empty result can serve as "unknown" because every known key has at least one byte.
std::string specialKeyBytes(std::string_view name) {
  const std::string key = lower(name);
  for (const NamedKey& k : namedKeys)
    if (key == k.name) return k.bytes;
  std::string bytes = functionKey(key);
  if (bytes.empty()) bytes = modifiedKey(key);
  return bytes;
}

// Checks the whole text before returning, so a mistake near the end stops the run before its first
// keystroke is used.
std::vector<KeyScriptItem> parseKeyScript(std::string_view text) {
  std::vector<KeyScriptItem> items;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\n' || text[i] == '\r') {
      ++i;
      continue;
    }
    // Only "<" is special; a ">" standing alone is an ordinary character.
    if (text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close == std::string_view::npos) scriptError("« < » sans « > » ; écrire <lt> pour la touche <");
      const std::string_view name = text.substr(i + 1, close - i - 1);
      uint8_t inputs;
      if (parseInputs(name, inputs)) {
        // Not a keystroke: the keyboard applies it as soon as the character before it has been
        // taken, or at reset if it comes first.
        items.push_back(KeyScriptItem{true, inputs});
      } else {
        const std::string bytes = specialKeyBytes(name);
        if (bytes.empty()) scriptError("touche inconnue <" + std::string(name) + ">");
        // An extended key adds two items, 0 and then its scan code, which the program reads one
        // after the other.
        addBytes(items, bytes);
      }
      i = close + 1;
      continue;
    }
    char32_t ch;
    const size_t length = decodeUtf8(text, i, ch);
    // A length of 0 marks invalid UTF-8. The report shows the byte in hexadecimal, 0xE9 as "E9h",
    // and its position counted in bytes from 1.
    if (length == 0) {
      static constexpr char hex[] = "0123456789ABCDEF";
      const uint8_t b = static_cast<uint8_t>(text[i]);
      scriptError(std::string("le fichier n'est pas en UTF-8 (octet ") + hex[b >> 4] + hex[b & 15] +
                  "h en position " + std::to_string(i + 1) + ")");
    }
    const int byte = unicodeToCp437(ch);
    if (byte < 0) scriptError("caractère sans équivalent clavier : « " + std::string(text.substr(i, length)) + " »");
    items.push_back(KeyScriptItem{false, static_cast<uint8_t>(byte)});
    // Advances by the encoded length: "é" takes two bytes of the text but adds one item.
    i += length;
  }
  return items;
}
