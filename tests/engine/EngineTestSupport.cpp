/*
 * Calls built-in methods straight from C++ and compares their printed results, changed arguments
 * or exceptions with tables of expected text. The Expect functions all end in CallBuiltin, with
 * ErrorText in between for the failing cases; it looks the method up, lays out a call frame on the
 * node's own value stack and executes the method in a new environment. Lookups need the system
 * tables, so FindBuiltin and the TTestTree constructor both make sure of them first.
 */
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include "core/TMemoryStream.h"
#include "core/TSimpleStream.h"
#include "core/TStrStream.h"
#include "engine/SystemTables.h"
#include "qdl/RegisterQdlClasses.h"
#include "qdl/TEnvironment.h"
#include "qdl/TNodeClass.h"
#include "qdl/TPort.h"
#include "qdl/TSystemCode.h"
#include "tests/support/QdlRecords.h"
#include "tests/support/ThrownText.h"

using qdltest::NodeBytes;
using qdltest::NodeRec;

void EnsureSystemTables() {
    RegisterQdlClasses();
    InstallSystemTableBuilder();
    BuildSystemTablesOnce();
}

TSystemCode* FindBuiltin(int32_t table, const char* name) {
    EnsureSystemTables();
    const TSystemCodeTable& t = SystemCodeTables[table];
    for (int32_t i = 0; i < t.Count(); ++i)
        if (t.At(i)->name == name)
            return t.At(i);
    return nullptr;
}

std::string Shown(const TValue& v) {
    TStr text("");
    TStrStream out(&text);
    out << BasicTypeName(v.Kind()) << ":";
    v.Print(out);
    return text.c_str();
}

namespace {

// Pops what CallBuiltin pushed, whatever happens in between.
struct TPushedFrame {
    TValueStack& stack;
    int32_t base;
    ~TPushedFrame() {
        if (stack.Count() > base)
            stack.Pop(stack.Count() - base);
    }
};

} // namespace

// The frame grows up from base: result slot, arguments, count. With 3 entries already on the stack
// and 2 arguments, the slot is at 3, the arguments at 4 and 5, the count at 6, and before is 7.
TValue CallBuiltin(TNode& node, const char* name, std::vector<TValue>& args, TCallPlace place) {
    TSystemCode* code = FindBuiltin(place.table, name);
    if (!code) {
        ADD_FAILURE() << "no built-in " << name << " in table " << place.table;
        return TValue();
    }
    TValueStack& stack = node.stack;
    TPushedFrame frame{stack, stack.Count()};
    stack.Push(new TValueHandle()); // the result slot
    for (TValue& a : args)
        stack.Push(new TValueHandle(&a, false));
    stack.Push(new TValueHandle(TValue(static_cast<double>(args.size()))));
    const int32_t before = stack.Count();

    TEnvironment env(&node);
    env.port = place.port;
    env.canvas = place.canvas;
    code->Execute(env);

    EXPECT_EQ(stack.Count(), before) << name << " changed the size of the stack";
    TValueHandle* slot = stack.At(frame.base);
    // The copy is made before the destructor of frame pops the slot; a slot without a value gives
    // a default TValue.
    return slot->Value() ? *slot->Value() : TValue();
}

// Takes args by value, so whatever the method writes into them stays local. An unknown name gives
// "" and a test failure, because CallBuiltin reports it without throwing.
std::string ErrorText(TNode& node, const char* name, std::vector<TValue> args, TCallPlace place) {
    return ThrownText([&] { CallBuiltin(node, name, args, place); });
}

namespace {

// Runs check on each case; an exception fails that case instead of ending the test.
template <class Case, class Check> void ForEachCase(const std::vector<Case>& cases, Check check) {
    for (const Case& c : cases) {
        const size_t at = static_cast<size_t>(&c - cases.data());
        std::string text;
        if (Threw([&] { check(c, at); }, &text))
            ADD_FAILURE() << c.name << " #" << at << " threw " << text;
    }
}

} // namespace

void ExpectResults(TNode& node, const std::vector<TBuiltinCase>& cases, TCallPlace place) {
    ForEachCase(cases, [&](const TBuiltinCase& c, size_t at) {
        std::vector<TValue> args = c.args;
        EXPECT_EQ(Shown(CallBuiltin(node, c.name, args, place)), c.expected) << c.name << " #" << at;
    });
}

void ExpectFirstArgs(TNode& node, const std::vector<TBuiltinCase>& cases, TCallPlace place) {
    ForEachCase(cases, [&](const TBuiltinCase& c, size_t at) {
        std::vector<TValue> args = c.args;
        CallBuiltin(node, c.name, args, place);
        // Reads the argument after the call, so every case here needs at least one.
        EXPECT_EQ(Shown(args[0]), c.expected) << c.name << " #" << at;
    });
}

void ExpectErrors(TNode& node, const std::vector<TBuiltinError>& cases, TCallPlace place) {
    // ErrorText already turns an exception into text, so this loop does without ForEachCase.
    for (const TBuiltinError& c : cases)
        EXPECT_EQ(ErrorText(node, c.name, c.args, place), c.error) << c.name << " #" << (&c - cases.data());
}

TTestTree::TTestTree() {
    EnsureSystemTables();
    auto* body = new TNodeClass("Body");
    body->ports.Append(new TPort("Header"));
    body->ports.Append(new TPort("Detail"));
    // Body is the first class in the table and so has index 0: it may be its own parent, which
    // lets kid hang below root.
    body->allowedParents.push_back(0);
    classes.Append(body);

    NodeRec rootRec;
    rootRec.children = {{3, 0, 0}, {4, 1, 0}, {5, 1, 0}};
    rootRec.handles = {};
    rootRec.uniqueId = 17;
    rootRec.pass = {-1, -1};
    TMemoryIStream rootRecord(NodeBytes(rootRec));
    root = std::make_unique<TNode>(nullptr, &classes, rootRecord);
    // Keeps the root's class, handles and pass counters; only the place in the tree, the children
    // and the id differ.
    NodeRec kidRec = rootRec;
    kidRec.indexInParent = 0;
    kidRec.parentSlot = 0;
    kidRec.children = {};
    kidRec.uniqueId = 18;
    TMemoryIStream kidRecord(NodeBytes(kidRec));
    kid = std::make_unique<TNode>(root.get(), &classes, kidRecord);
}
