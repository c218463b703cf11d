// Helpers of the engine tests: values in one call (tests/support/ValueMakers.h), a small node tree built in
// memory, and a call of a built-in exactly as the system-call instruction makes it.
//
// Contract:
// - EnsureSystemTables registers the QDL classes and builds the system tables (once per process).
// - TTestTree owns a class table with one class "Body" (ports "Header" and "Detail") and a root node of it
//   (unique id 17) with three unread children on ports 0, 1, 1, and a child node "kid" whose parent is
//   the root, made from inline records. Tests fill the nodes' regions themselves.
// - CallBuiltin pushes a result slot, one handle per argument referring to args[i] (so a by-reference
//   argument changes args[i]), and the argument count, runs the method found by name in the table, then
//   pops all of it again, also when the method throws. It checks that the method left the stack's size
//   as it found it and returns a copy of the result slot's value.
// - ErrorText runs a call and returns the printed text of what it threw ("" when it threw nothing).
// - ExpectResults / ExpectFirstArgs / ExpectErrors run a table of calls, one case after the other.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/OEBase.h"
#include "core/TExBase.h"
#include "core/TRect.h"
#include "core/TVector.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClassTable.h"
#include "qdl/TValue.h"
#include "tests/support/ValueMakers.h"

class TCanvas;
class TSystemCode;

void EnsureSystemTables();
// The method named name in SystemCodeTables[table], or null.
TSystemCode* FindBuiltin(int32_t table, const char* name);

// The print form of a value ("NULL" for an empty one), prefixed with its kind: "String:abc".
std::string Shown(const TValue& v);

struct TCallPlace {
    int32_t table = 0;         // 0 node code, 4 port code
    int32_t port = -1;         // the environment's port
    TCanvas* canvas = nullptr; // the environment's canvas
};

TValue CallBuiltin(TNode& node, const char* name, std::vector<TValue>& args, TCallPlace place = {});
// The printed text of the exception the call throws (TExBase or OEBase family), or "".
std::string ErrorText(TNode& node, const char* name, std::vector<TValue> args, TCallPlace place = {});

// One call of a built-in and what it must give: Shown() of the result (ExpectResults) or of args[0]
// afterwards (ExpectFirstArgs, for by-reference setters), or the printed exception (ExpectErrors).
// Failures name the method and the case's position in its table.
struct TBuiltinCase {
    const char* name;
    std::vector<TValue> args;
    const char* expected;
};
struct TBuiltinError {
    const char* name;
    std::vector<TValue> args;
    std::string error;
};
void ExpectResults(TNode& node, const std::vector<TBuiltinCase>& cases, TCallPlace place = {});
void ExpectFirstArgs(TNode& node, const std::vector<TBuiltinCase>& cases, TCallPlace place = {});
void ExpectErrors(TNode& node, const std::vector<TBuiltinError>& cases, TCallPlace place = {});

class TTestTree {
public:
    TTestTree();
    TNodeClassTable classes;
    std::unique_ptr<TNode> root;
    std::unique_ptr<TNode> kid;
};
