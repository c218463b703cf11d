// Node classes scripted in C++ through the TCode seam, and trees of them built in memory, for the
// placement and pagination tests.
//
// Contract:
// - TScriptedCode is a TCode whose locals declare the result and parameters the engine checks, and whose
//   Execute runs a C++ function instead of instructions. The function sees the call as the machine lays
//   it out: the result slot, one entry per argument (a by-reference Flag refers to the caller's value)
//   and the argument count on top.
// - TScriptedTree owns its class table and its root; children are added already loaded (the child array
//   owns them), so no file is involved. AddClass gives every class the ports named, each with a pass
//   counter of -1 in the nodes made afterwards.
// - TPlaceTraceCapture captures PlaceLog (tests/support/TraceCapture.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/TraceState.h"
#include "qdl/TCode.h"
#include "qdl/TEnvironment.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClassTable.h"
#include "qdl/TValue.h"
#include "tests/support/TraceCapture.h"

class TCanvas;
class TNodeClass;
class TPort;

struct TScriptedCall {
    TEnvironment& env;
    int32_t argc;

    TNode& Node() const { return *env.node; }
    TCanvas* Canvas() const { return env.canvas; }
    int32_t Port() const { return env.port; }
    // Argument i (0 = first).
    TValue& Arg(int32_t i) const;
    // The result slot's value (typed as the method's result).
    TValue& Result() const;
};

class TScriptedCode : public TCode {
public:
    using Body = std::function<void(TScriptedCall&)>;
    using Params = std::vector<std::pair<const char*, BasicType>>;

    TScriptedCode(const char* name, BasicType result, const Params& params, Body body);
    void Execute(TEnvironment& caller) override;

private:
    Body body_;
};

// The engine's methods with their signatures.
TScriptedCode* PrePrint(TScriptedCode::Body body);  // Rect PrePrintNode(Point Size, Flag& flags)
TScriptedCode* PostPrint(TScriptedCode::Body body); // Rect PostPrintNode(Point Size, Flag& flags)
TScriptedCode* FindFirst(TScriptedCode::Body body); // IndexId FindFirst(Flag& WhyIsBad)
TScriptedCode* FindNext(TScriptedCode::Body body);  // IndexId FindNext(IndexId Prev, Flag& WhyIsBad)
TScriptedCode* CalcRect(TScriptedCode::Body body);  // Rect CalcRect(IndexId Element, Point Size)
TScriptedCode* Store(const char* name, TScriptedCode::Body body); // StoreInitialState / StorePageState

// A port walk over the port's own children in order, each at rects[k % rects.size()] (the k-th child
// placed), Done when the children run out.
void WalkChildren(TPort* port, std::vector<TRect> rects);

class TScriptedTree {
public:
    TScriptedTree();
    ~TScriptedTree();

    TNodeClassTable classes;
    std::unique_ptr<TNode> root;

    TNodeClass* AddClass(const char* name, const std::vector<const char*>& ports = {});
    // The root, of class classIndex (replaces an earlier one).
    TNode* MakeRoot(int32_t classIndex, int32_t uniqueId);
    TNode* AddChild(TNode* parent, int32_t port, int32_t classIndex, int32_t uniqueId);
};
