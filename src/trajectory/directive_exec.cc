/*
 * Turns a playback point's directives into port activity and a next point number. nextPoint picks
 * the passage or main directive by pass count, and executeDirective picks its branch by evaluating
 * the condition on fresh inputs. Pass counts, inputState and outputState persist between calls, so
 * results depend on earlier moves.
 */
#include "trajectory/directive_exec.h"

#include "language/directives.h"
#include "platform/clock.h"
#include "platform/ports.h"
#include "startup/program_state.h"
#include "trajectory/store.h"

namespace {

bool directivesAct(int16_t p) {
  return program.directivesLoaded && program.withInputsOutputs && p >= 0 && p <= lastDirectivePoint &&
         directiveTable[p].defined;
}

// The directive of point p for this pass: the passage directive for the
// first passCount passes of the cycle, the main directive afterwards.
int16_t chooseTarget(int16_t p, PointDirectives& d) {
  const int16_t following = int16_t(p + 1);
  // With passCount 2, visits 1 and 2 take the passage directive and visit 3 onwards the main one,
  // until the counts are reset.
  if (d.passesDone < d.passCount) {
    ++d.passesDone;
    return d.passageDirective ? executeDirective(*d.passageDirective) : following;
  }
  return d.mainDirective ? executeDirective(*d.mainDirective) : following;
}

}  // namespace

int16_t nextPoint(int16_t p) {
  const int16_t following = int16_t(p + 1);
  if (!directivesAct(p)) return following;
  PointDirectives& d = directiveTable[p];
  int16_t next = chooseTarget(p, d);
  if (next <= 0 || next > trajectory.pointCount) next = following;
  if (d.tempo > 0) delayMs(uint32_t(d.tempo) * 100);
  return next;
}

int16_t executeDirective(const DirectiveBlock& block) {
  if (block.condition.empty() || evaluateCondition(block.condition)) {
    applyOutputMasks(block.thenAndMask, block.thenOrMask);
    return block.thenTarget;
  }
  applyOutputMasks(block.elseAndMask, block.elseOrMask);
  return block.elseTarget;
}

bool evaluateCondition(std::string_view condition) {
  program.inputState = uint16_t(0xFF00 | uint8_t(~portIn(portConfig.inputPort)));
  bool stack[maxConditionLength + 1];
  size_t depth = 0;
  // Postfix order: "AB^&" pushes A and B, inverts B, then yields A and not B.
  for (const char symbol : condition) {
    if (symbol >= 'A' && symbol <= 'P') {
      if (depth == sizeof stack) return false;
      stack[depth++] = (program.inputState >> (symbol - 'A')) & 1;
    } else if (symbol == '^') {
      if (depth < 1) return false;
      stack[depth - 1] = !stack[depth - 1];
    } else if (symbol == '&' || symbol == '|') {
      if (depth < 2) return false;
      const bool right = stack[--depth];
      stack[depth - 1] = symbol == '&' ? stack[depth - 1] && right : stack[depth - 1] || right;
    } else {
      return false;
    }
  }
  return depth == 1 && stack[0];
}

void applyOutputMasks(uint16_t andMask, uint16_t orMask) {
  // A bit set in orMask ends up on whatever andMask says: 0x0005 with masks 0xFFFE and 0x0002
  // becomes 0x0006.
  program.outputState = uint16_t((program.outputState & andMask) | orMask);
  portOut(portConfig.outputPort, uint8_t(program.outputState & 0xFF));
}
