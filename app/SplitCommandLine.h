// SplitCommandLine: the arguments of a command tail, the way the program's own command line splits them.
//
// Contract: appends to args, in order, the arguments of text (null reads as ""):
// - outside quotes a blank or tab ends an argument; a double quote ends the current argument (when one
//   exists) and starts a quoted one;
// - inside quotes \" is a double quote, a double quote ends the argument (also when it is empty), every
//   other character, blanks included, belongs to it;
// - an unterminated quote ends at the end of the text.
// So "a b" is one argument, "" one empty argument and ab"cd" two arguments.
#pragma once

#include <vector>

#include "core/TStr.h"

void SplitCommandLine(const char* text, std::vector<TStr>& args);

// The command tail of a run started with argv: each argument in double quotes when it is empty or holds a
// blank, tab or double quote (a double quote written \"), joined by single blanks, so that
// SplitCommandLine gives the arguments back.
TStr JoinCommandLine(int argc, const char* const* argv);
