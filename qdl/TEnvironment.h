// TEnvironment: one active QDL method call (or a short-lived context that reaches a node's variables).
//
// Contract:
// - Built by TCode::Execute for every call, by the node reader to bind class variables, and by engine
//   code; it lives for that call only and owns nothing: node, code and canvas belong to others.
// - base[Global] is 0; base[Object] is the node's stack count when the method started. GetVal adds the
//   base of the locality to the index and checks the position against the node's stack, so a frame
//   index from a damaged file throws TExMalformedQdf instead of reaching outside the stack.
// - With the QDL trace on (QdlTrace.h), every GetVal writes its trace line.
#pragma once

#include <cstdint>

#include "qdl/TEnum.h"

class TNode;
class TCode;
class TCanvas;
class TValueHandle;
class TValueStack;

class TEnvironment {
public:
    int32_t pc = 0;
    int32_t base[2] = {0, 0}; // indexed by Locality: Global, Object
    TNode* node = nullptr;
    TCode* code = nullptr;     // the running method; null when no code runs
    int32_t port = -1;         // the port whose method runs; -1 for a node method
    int32_t done = 0;          // true ends the method after the current instruction
    TCanvas* canvas = nullptr; // for drawing system methods; may be null

    TEnvironment() = default;
    // pc 0, base[Object] = the node's stack count, no code, port -1, not done, no canvas.
    explicit TEnvironment(TNode* n);

    // The node's stack entry at base[locality] + index (Global and Object only).
    TValueHandle* GetVal(int32_t index, Locality locality) const;
    // The node's value stack; TExMalformedQdf when the environment has no node.
    TValueStack& Stack() const;
};
