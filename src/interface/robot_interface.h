// The step protocol of the robot interface card.
//
// Contract. Every command is a pulse of writes on one port: the byte with
// its strobe bit, the same byte with bits 7-6 cleared, then (mostly) 0. D is
// one step delay (the calibrated count of busy-wait turns, 0 = 65536), S is
// a short delay of 5 turns. The exact sequences are:
//
//   moveSingleAxis(A, B, M, N)  latch: S out(M|80) D S S S out(M&3F) D S D out(0) S
//                               each step: out(A) D out(A&3F) D S out(0) S
//                                          out(B) D out(B&3F) D out(0)
//                               then, unless it was the last step: grip check
//                               (channel 5 first, watch armed: in()), ramp wait
//   moveAllAxes(F, T)           latch: out(M) S S out(M&3F) S S out(0)
//                               each pass, per channel c: [out(40+c) D out(c)] D S out(0)
//                               S between passes; one last pass without steps
//   findReference()             in(), latch: out(M) D out(M&3F) D
//                               passes over channels 0,1,2,3,5: in(), then
//                               out(40+c) D out(c) D out(0), or D alone
//
// The operations never read the keyboard, allocate, or touch the screen:
// their inner loops are port writes and busy waits only.
#pragma once
#include <cstdint>

// Six step counts, index = channel.
struct AxisPositions {
  int16_t c[6] = {};
  int16_t& operator[](int i) { return c[i]; }
  int16_t operator[](int i) const { return c[i]; }
  bool operator==(const AxisPositions&) const = default;
};

// What the driver keeps between calls.
struct RobotInterface {
  uint16_t port = 0;            // I/O address of the card
  uint16_t stepDelayCount = 0;  // turns of one step delay; 0 = 65536
  int16_t* gripWatch = nullptr; // caller's word: non-zero arms the grip stop
  int16_t* stepsDone = nullptr; // caller's word: steps the last single-axis move made
  // findReference gives up after this many passes (no real search needs as
  // many), or when this returns true between passes (Esc); 0 / null: never.
  long referencePassLimit = 40000;
  bool (*referenceAbort)() = nullptr;
  uint8_t referencePending = 0;  // after findReference: sensors that never changed
};
extern RobotInterface robotInterface;

void setStepTiming(uint16_t port, uint16_t delayCount);
void setMoveFeedback(int16_t& gripWatch, int16_t& stepsDone);
void moveSingleAxis(uint8_t firstStep, uint8_t secondStep, uint8_t directionMask, int16_t steps);
void moveAllAxes(const AxisPositions& from, const AxisPositions& to);

// Drives the sensed channels to the edges of their sensors. Returns false when
// the search gave up (step limit or abort) before every sensor changed.
bool findReference();
void sendStartPulse();
