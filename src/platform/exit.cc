/*
 * Both functions throw, so no statement after a call runs.
 */
#include "platform/exit.h"

void exitProgram(int code) { throw ProgramExit{code, ""}; }

void runtimeError(int code) { throw ProgramExit{code, "Runtime error " + std::to_string(code)}; }
