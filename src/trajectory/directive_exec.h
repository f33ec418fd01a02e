// The directives of a point, executed during playback: read the inputs,
// switch the outputs, count the passes, wait the tempo, choose the next
// point. They act only while program.directivesLoaded and
// program.withInputsOutputs ("Avec les E/S") are both true.
#pragma once
#include <cstdint>
#include <string_view>

struct DirectiveBlock;

// The point to move to from point p, called once per move before it. Runs
// p's directives when they act (outputs first, then the tempo wait of
// tempo x 100 ms); otherwise returns p + 1 at once. A target of 0, or one
// outside 0..pointCount (a directive file made for another trajectory),
// counts as the following point.
int16_t nextPoint(int16_t p);

// Takes the then branch when the condition is empty or holds, else the else
// branch: applies its masks and returns its target (0 = the following point).
int16_t executeDirective(const DirectiveBlock& block);

// Evaluates a coded condition against one reading of the input port, which
// also sets program.inputState. A condition that is not well formed (an
// operator short of operands, an unknown symbol, not exactly one value
// left) is false.
bool evaluateCondition(std::string_view condition);

// outputState := (outputState AND andMask) OR orMask; its low byte goes to
// the output port every time, changed or not.
void applyOutputMasks(uint16_t andMask, uint16_t orMask);
