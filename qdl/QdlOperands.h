// Stack access for the instructions: every pop is checked against the running method's frame.
//
// Contract:
// - An instruction may only take entries that its own method pushed above its locals (base[Object] plus
//   the locals' slot count): the method's locals, the caller's arguments, result slot and entries, and the
//   node's class variables below them, are never popped by report code. Child nodes hold references to their
//   parent's class variables, so popping one of those would leave the children pointing at freed values.
// - QdlPopOperand hands the top entry to the caller (who deletes it; a referred value is left to its
//   owner). QdlPopEntries deletes the top n entries. Both throw TExMalformedQdf, naming the instruction's
//   class, when the frame holds fewer entries than asked; nothing is removed then.
// - QdlOwned wraps a new value (ownership passes to the handle) into a new owned handle.
#pragma once

#include <cstdint>
#include <memory>

class TEnvironment;
class TInstruction;
class TValue;
class TValueHandle;

// How many entries the running method may still pop.
int32_t QdlFrameDepth(const TEnvironment& env);
std::unique_ptr<TValueHandle> QdlPopOperand(TEnvironment& env, const TInstruction& who);
void QdlPopEntries(TEnvironment& env, int32_t n, const TInstruction& who);
TValueHandle* QdlOwned(TValue* value);
