// The native handlers of the built-in methods, one per line of engine/SystemMethods.def.
//
// Every handler follows one convention (engine/SysArgs.h): it takes the caller's environment, reads its
// arguments below the argument count on the node's value stack, checks each one's kind as it fetches it
// (TExCastError), converts Numerics used as integers with NumericToInt32 (truncation toward zero,
// saturating), changes by-reference arguments in place, stores its result in the caller's result slot,
// and never pops anything: the call instruction does. Rejections throw TExSysCallError.
// General built-ins: SysGeneral.cpp; geometry, region, flag and port built-ins: SysGeometry.cpp;
// canvas built-ins: SysCanvas.cpp.
#pragma once

class TEnvironment;

#define SYS_METHOD(Handler, Name, Tables, Result, Params) void Handler(TEnvironment& env);
#include "engine/SystemMethods.def"
