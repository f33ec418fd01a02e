/*
 * Turns the program's arguments into the two general-purpose port addresses in portConfig.
 * parseCommandLine first gathers the -E and -S texts, then has parsePortAddress convert them, so
 * help or a wrong switch ends the program before portConfig changes. commandLineError does not
 * return, and the code after each call to it relies on that.
 */
#include "startup/command_line.h"

#include <cstdint>

#include "platform/exit.h"
#include "platform/screen.h"
#include "startup/program_state.h"

namespace {

const char* reasonText(CommandLineReason reason) {
  return reason == CommandLineReason::incorrectParameter ? "Paramètre(s) Incorrect(s)! "
                                                         : "Adresse(s) Invalide(s)! ";
}

// Digits of the given base, consumed whole; false on any other character,
// on an empty text or when the value leaves `limit`.
bool parseDigits(const std::string& text, size_t from, int base, uint64_t limit, uint64_t& value) {
  if (from >= text.size()) return false;
  value = 0;
  for (size_t i = from; i < text.size(); ++i) {
    char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    value = value * base + digit;
    // Checked after each digit, so value fits in 32 bits before the next multiplication and cannot
    // overflow 64. In base 16, "1A" goes 1, then 1 * 16 + 10 = 26.
    if (value > limit) return false;
  }
  return true;
}

}  // namespace

void printUsage() {
  writeLine("");
  writeLine("Usage:");
  writeLine("    ROVAN[.EXE] [-E<Adresse>] [-S<Adresse>]");
  writeLine("");
  writeLine("        Les informations entre [] sont facultatives");
  writeLine("        -E,e Indique l'adresse des entrées (Défaut: " + portConfig.inputPortText + ")");
  writeLine("        -S,s Indique l'adresse des sorties (Défaut: " + portConfig.outputPortText + ")");
  writeLine("        <Adresse> est l'adresse Hexadécimale du port concerné");
  writeLine("");
  writeLine("         Exemple(s):");
  writeLine("               a) ROVAN -e$200 -s$200");
  writeLine("               a) ROVAN -h");
}

void commandLineError(CommandLineReason reason) {
  writeLine("");
  writeLine(std::string("ROVAN.EXE Erreur, ") + reasonText(reason));
  printUsage();
  exitProgram(1);
}

// Takes an optional sign, then "$" and hexadecimal digits or plain decimal ones, and keeps the low
// 16 bits: "$200" gives 512 and "-1" gives 0xFFFF. A lone "$" or sign is refused as an invalid
// address.
uint16_t parsePortAddress(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t value = 0;
  bool ok = i < text.size() && text[i] == '$'
                ? parseDigits(text, i + 1, 16, 0xFFFFFFFFull, value)
                : parseDigits(text, i, 10, negative ? 2147483648ull : 2147483647ull, value);
  if (!ok) commandLineError(CommandLineReason::invalidAddress);
  uint32_t bits = uint32_t(value);
  // Unsigned negation wraps to the two's complement pattern: 1 becomes 0xFFFFFFFF.
  if (negative) bits = 0u - bits;
  return uint16_t(bits);
}

void parseCommandLine(const std::vector<std::string>& arguments) {
  setWindow(1, 1, screenColumns, screenRows);
  clearWindow();
  // At most three arguments are accepted; this exit prints no usage text.
  if (arguments.size() >= 4) {
    writeLine("ROVAN.EXE Erreur: Trop de paramètres");
    exitProgram(1);
  }
  std::string inputText, outputText;
  for (const std::string& argument : arguments) {
    // The size test also makes argument[1] below valid to read.
    if (argument.find('-') == std::string::npos || argument.size() < 2)
      commandLineError(CommandLineReason::incorrectParameter);
    switch (argument[1]) {
      case 'H':
      case 'h':
        printUsage();
        // Does not return, so the case needs no break.
        exitProgram(0);
      case 'E':
      case 'e':
        if (!inputText.empty()) commandLineError(CommandLineReason::incorrectParameter);
        // A bare "-E" leaves the text empty: the default address stands and a later -E is still
        // accepted.
        inputText = argument.substr(2, 255);
        break;
      case 'S':
      case 's':
        if (!outputText.empty()) commandLineError(CommandLineReason::incorrectParameter);
        outputText = argument.substr(2, 255);
        break;
      default:
        commandLineError(CommandLineReason::incorrectParameter);
    }
  }
  if (!inputText.empty()) {
    portConfig.inputPortText = inputText;
    portConfig.inputPort = parsePortAddress(inputText);
  }
  if (!outputText.empty()) {
    portConfig.outputPortText = outputText;
    portConfig.outputPort = parsePortAddress(outputText);
  }
  writeLine("Port Entrées: " + portConfig.inputPortText + ",   Port Sorties: " + portConfig.outputPortText);
  writeLine("Chargement ROVAN.EXE ...");
}
