// A small in-test builder of QDL programs: a class table with one node class, methods assembled
// instruction by instruction with named locals and labels, and a root node to run them on.
//
// Contract:
// - QdlProgram owns the class table (and through it the class, its ports and methods) and the node.
//   Declare class variables and ports before the first Node() call; the node is made from a record with
//   one owned entry per class variable (its default value), so it is a root exactly as a file gives one.
// - MethodBuilder: Returns/Param/Local first (in any order among themselves: the table is laid out as
//   compiled methods store it, return, parameters, NPARM.VALUE, locals), then the instructions. Local and
//   parameter names are resolved to their list position, which is what PUSH LOCAL stores. Labels may be
//   used before they are placed; Done() fixes every jump offset (target - (jump pc + 1)).
// - Methods get a vtable entry in the order they are made: that position is the function index that
//   TIUserCall takes (VtableIndex()).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qdl/QdlInstructions.h"
#include "qdl/TCode.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClass.h"
#include "qdl/TNodeClassTable.h"
#include "qdl/TValue.h"
#include "qdl/TVarBase.h"

namespace qdlprog {

// The printed text of the exception (either family) that f throws, or "(no exception)".
std::string TextOf(const std::function<void()>& f);

class MethodBuilder {
public:
    MethodBuilder(TCode* code, int32_t vtableIndex) : code_(code), vtableIndex_(vtableIndex) {}

    MethodBuilder& Returns(BasicType t);
    MethodBuilder& Param(const char* name, BasicType t, PassingMode mode = PassingMode::ByValue);
    MethodBuilder& Local(const char* name, BasicType t);
    // A local of value's kind whose default is value.
    MethodBuilder& Local(const char* name, const TValue& value);

    // Instructions.
    MethodBuilder& Imm(double x);
    MethodBuilder& Imm(const char* text); // null: the null string
    MethodBuilder& Imm(const TValue& v);
    MethodBuilder& ImmUndefined();
    MethodBuilder& PushLocal(const char* name);
    MethodBuilder& PushLocalAt(int32_t position);
    MethodBuilder& PushGlobal(int32_t position);
    MethodBuilder& Pop(int32_t n);
    template <class TOp> MethodBuilder& Op() { return Emit(new TOp()); }
    MethodBuilder& Label(const char* label);
    MethodBuilder& Jump(const char* label);
    MethodBuilder& JZero(const char* label);
    MethodBuilder& JNotZero(const char* label);
    MethodBuilder& UserCall(int32_t function, int32_t k);
    MethodBuilder& PortUserCall(int32_t port, int32_t function, int32_t k);
    MethodBuilder& SystemCall(int32_t function, int32_t k);
    MethodBuilder& Return();
    MethodBuilder& Emit(TInstruction* instruction);

    // Resolves the labels; returns the method.
    TCode* Done();
    TCode* Code() const { return code_; }
    int32_t VtableIndex() const { return vtableIndex_; }

private:
    void Seal();
    MethodBuilder& JumpTo(TINearControlTransfer* jump, const char* label);

    TCode* code_;
    int32_t vtableIndex_;
    bool sealed_ = false;
    std::vector<TVarParameter*> params_;
    std::vector<TVarVariable*> locals_;
    std::map<std::string, int32_t> labels_;
    std::vector<std::pair<int32_t, std::string>> fixups_;
};

class QdlProgram {
public:
    QdlProgram();
    ~QdlProgram();

    TNodeClassTable& Table() { return *table_; }
    TNodeClass& Class() { return *class_; }
    // A class variable with its default value; returns its list position (PUSH GLOBAL's index).
    int32_t ClassVariable(const char* name, const TValue& value);
    // A port of the class; returns its index.
    int32_t AddPort(const char* name);
    // A node method (or a method of port `port`), with the next vtable entry of its owner.
    MethodBuilder Method(const char* name, int32_t port = -1);
    // A system-vtable entry of the class naming (table, index); returns its position.
    int32_t SystemEntry(int32_t table, int32_t index);

    // The root node (made on first use).
    TNode& Node();
    TValueStack& Stack() { return Node().stack; }

private:
    std::unique_ptr<TNodeClassTable> table_;
    TNodeClass* class_;
    std::unique_ptr<TNode> node_;
};

} // namespace qdlprog
