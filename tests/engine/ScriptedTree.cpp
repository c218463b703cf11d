/*
 * Builds node classes whose methods are C++ functions, and trees of such nodes made from in-memory
 * records. A test adds classes, appends scripted methods to their ports, then makes the root and
 * hangs children below it. When a scripted method is executed, its function gets a TScriptedCall,
 * which finds the arguments and the result slot by counting down from the top of the node's stack.
 * Classes are referred to by their index in the table, which follows the order of the AddClass
 * calls.
 */
#include "tests/engine/ScriptedTree.h"

#include <algorithm>

#include "core/TMemoryStream.h"
#include "qdl/TNodeClass.h"
#include "qdl/TPort.h"
#include "qdl/TVarBase.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/QdlRecords.h"

namespace {

// A node record of no children and no value handles, one pass counter of -1 per port.
qdltest::NodeRec BareNode(int32_t indexInParent, int32_t parentSlot, int32_t classIndex, int32_t uniqueId,
                          int32_t ports) {
    qdltest::NodeRec r;
    r.indexInParent = indexInParent;
    r.parentSlot = parentSlot;
    r.classIndex = classIndex;
    r.handles = {};
    r.uniqueId = uniqueId;
    r.pass.assign(static_cast<size_t>(ports), -1);
    return r;
}

} // namespace

// Counts down from the argument count on top. With 10 entries and argc 2, the count is at 9, the
// arguments at 7 and 8, and the result slot at 6. This holds only while the function leaves the
// stack's size alone.
TValue& TScriptedCall::Arg(int32_t i) const {
    const int64_t count = env.Stack().Count();
    return *env.Stack().At(count - 1 - argc + i)->Value();
}

TValue& TScriptedCall::Result() const {
    const int64_t count = env.Stack().Count();
    return *env.Stack().At(count - 2 - argc)->Value();
}

TScriptedCode::TScriptedCode(const char* name, BasicType result, const Params& params, Body body)
    : TCode(name), body_(std::move(body)) {
    // Slot 0 of the locals is the return variable, there before any parameter is appended; only
    // its type has to be set.
    static_cast<TVarReturn*>(locals.At(0))->type = result;
    for (const auto& [n, t] : params)
        locals.Append(new TVarParameter(n, t, PassingMode::ByValue));
}

void TScriptedCode::Execute(TEnvironment& caller) {
    TScriptedCall call{caller, locals.ParamCount()};
    // An empty body is allowed: the method exists with its signature, and a call leaves the result
    // slot as it was.
    if (body_)
        body_(call);
}

namespace {

// PrePrintNode and PostPrintNode share their signature: Rect name(Point Size, Flag& flags).
TScriptedCode* PrintMethod(const char* name, TScriptedCode::Body body) {
    return new TScriptedCode(name, BasicType::Rect, {{"Size", BasicType::Point}, {"flags", BasicType::Flag}},
                             std::move(body));
}

} // namespace

TScriptedCode* PrePrint(TScriptedCode::Body body) {
    return PrintMethod("PrePrintNode", std::move(body));
}

TScriptedCode* PostPrint(TScriptedCode::Body body) {
    return PrintMethod("PostPrintNode", std::move(body));
}

TScriptedCode* FindFirst(TScriptedCode::Body body) {
    return new TScriptedCode("FindFirst", BasicType::IndexId, {{"WhyIsBad", BasicType::Flag}},
                             std::move(body));
}

TScriptedCode* FindNext(TScriptedCode::Body body) {
    // The order here fixes the argument numbers: Prev is Arg(0) and WhyIsBad is Arg(1).
    return new TScriptedCode("FindNext", BasicType::IndexId,
                             {{"Prev", BasicType::IndexId}, {"WhyIsBad", BasicType::Flag}}, std::move(body));
}

TScriptedCode* CalcRect(TScriptedCode::Body body) {
    return new TScriptedCode("CalcRect", BasicType::Rect,
                             {{"Element", BasicType::IndexId}, {"Size", BasicType::Point}}, std::move(body));
}

TScriptedCode* Store(const char* name, TScriptedCode::Body body) {
    return new TScriptedCode(name, BasicType::NoType, {}, std::move(body));
}

// The counter is shared by the FindFirst and CalcRect functions and belongs to the port, not to a
// node, so a walk started on another node of the same class resets it. It counts CalcRect calls
// whatever Element is: with two rects the third call gets rects[0] again. rects must not be empty,
// since its size is the divisor.
void WalkChildren(TPort* port, std::vector<TRect> rects) {
    auto placed = std::make_shared<size_t>(0);
    port->codes.Append(FindFirst([placed](TScriptedCall& c) {
        *placed = 0;
        c.Result().SetId(TId(c.Node().children.FirstOfPort(c.Port())));
    }));
    port->codes.Append(FindNext([](TScriptedCall& c) {
        c.Result().SetId(TId(c.Node().children.NextOfPort(c.Port(), c.Arg(0).AsId().index)));
    }));
    port->codes.Append(CalcRect(
        [placed, rects](TScriptedCall& c) { c.Result().SetRect(rects[(*placed)++ % rects.size()]); }));
}

TScriptedTree::TScriptedTree() {
    EnsureSystemTables();
}

TScriptedTree::~TScriptedTree() {
    root.reset(); // before the class table
}

TNodeClass* TScriptedTree::AddClass(const char* name, const std::vector<const char*>& ports) {
    auto* c = new TNodeClass(name);
    for (const char* p : ports)
        c->ports.Append(new TPort(p));
    classes.Append(c);
    return c;
}

// Add the class's ports before this call, since the record gets one pass counter for each port
// present now. Replacing a root also destroys the children it owns, so pointers from earlier
// AddChild calls end with it.
TNode* TScriptedTree::MakeRoot(int32_t classIndex, int32_t uniqueId) {
    const int32_t ports = classes.At(classIndex)->ports.Count();
    TMemoryIStream record(qdltest::NodeBytes(BareNode(-1, -1, classIndex, uniqueId, ports)));
    root = std::make_unique<TNode>(nullptr, &classes, record);
    return root.get();
}

TNode* TScriptedTree::AddChild(TNode* parent, int32_t port, int32_t classIndex, int32_t uniqueId) {
    TNodeClass* c = classes.At(classIndex);
    auto& parents = c->allowedParents;
    auto at = std::find(parents.begin(), parents.end(), parent->classIndex);
    // A child's record names its parent's class by position in allowedParents, so a class not
    // listed yet is added. With {0, 2}, a parent of class 2 gives slot 1, and one of class 5 is
    // appended and gives slot 2.
    if (at == parents.end())
        at = parents.insert(parents.end(), parent->classIndex);
    const auto slot = static_cast<int32_t>(at - parents.begin());
    // The child count before the Append below is the index the new child will have, so the record
    // and the array agree.
    TMemoryIStream record(
        qdltest::NodeBytes(BareNode(parent->children.Count(), slot, classIndex, uniqueId, c->ports.Count())));
    auto* child = new TNode(parent, &classes, record);
    parent->children.Append(TNodeChild{0, child, port, TNodeChild::Loaded});
    return child;
}
