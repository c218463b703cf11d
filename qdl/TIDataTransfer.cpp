/*
 * Moves values between variables, constants and the running node's stack. TIPush::Execute is
 * shared by the pushes: it asks the virtual Value for a new handle and hands that to the stack, so
 * a subclass only decides where the value comes from. Save and Load keep the same field order,
 * head first.
 */
#include "qdl/TIDataTransfer.h"

#include "core/TSimpleStream.h"
#include "core/ThrowMessage.h"
#include "qdl/QdlOperands.h"
#include "qdl/QdlStream.h"
#include "qdl/TCode.h"
#include "qdl/TEnvironment.h"
#include "qdl/TExQdl.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClass.h"
#include "qdl/TVarBase.h"

namespace {

// A new handle referring to the value of the variable's stack entry.
TValueHandle* ReferTo(TVarValued& variable, TEnvironment& env, Locality locality) {
    TValueHandle* entry = variable.GetValueHandle(env, locality);
    // The entry itself stays where it is; the second handle is created with false, so it does not
    // own the value and deleting it leaves the variable intact.
    return new TValueHandle(entry ? entry->Value() : nullptr, false);
}

[[noreturn]] void ThrowNoVariable(const char* what, int32_t index, const char* owner) {
    ThrowMessage<TExMalformedQdf>(what, " names variable ", index, ", which is not a valued variable of ",
                                  owner);
}

} // namespace

// A null from Value means there is nothing to push and is not an error; an undefined value arrives
// as a handle without a value and is pushed.
void TIPush::Execute(TEnvironment& env) {
    if (TValueHandle* h = Value(env))
        env.Stack().Push(h);
}

int TIPushVar::Save(TSimpleOStream& out) const {
    return SaveHead(out) == 0 && WriteInt32(out, variableIndex) ? 0 : -1;
}

void TIPushVar::Load(TSimpleIStream& in) {
    LoadHead(in);
    variableIndex = QdlReadInt32(in, "variable index of a push");
}

TValueHandle* TIPushLocal::Value(TEnvironment& env) {
    // An environment built only to reach a node's variables has no code and so no locals table to
    // search.
    if (!env.code)
        ThrowNoVariable("PUSH LOCAL", variableIndex, "a running method");
    TVarValued* variable = env.code->locals.ValuedAt(variableIndex);
    if (!variable)
        ThrowNoVariable("PUSH LOCAL", variableIndex, env.code->Name());
    return ReferTo(*variable, env, Locality::Object);
}

TValueHandle* TIPushObject::Value(TEnvironment& env) {
    TNode* node = env.node;
    TNodeClass* nodeClass = node ? node->Class() : nullptr;
    // One test covers both a missing node and a node without a class, before the variable table is
    // touched.
    if (!nodeClass)
        ThrowNoVariable("PUSH GLOBAL", variableIndex, "a node without class");
    TVarValued* variable = nodeClass->variables.ValuedAt(variableIndex);
    if (!variable)
        ThrowNoVariable("PUSH GLOBAL", variableIndex, nodeClass->Name());
    return ReferTo(*variable, env, Locality::Global);
}

TValueHandle* TIPushImmediate::Value(TEnvironment& env) {
    return new TValueHandle(constant);
}

int TIPushImmediate::Save(TSimpleOStream& out) const {
    // The && stops at the first failed write, so the constant is not written after a head that
    // failed.
    return SaveHead(out) == 0 && constant.Save(out) == 0 ? 0 : -1;
}

void TIPushImmediate::Load(TSimpleIStream& in) {
    LoadHead(in);
    if (constant.Load(in) != 0)
        throw TExMalformedQdf("the constant of a PUSH IMMEDIATE is cut short");
}

void TIPop::Execute(TEnvironment& env) {
    // Load accepts whatever count the record holds; the limit to the running frame is applied
    // here, at run time.
    QdlPopEntries(env, count, *this);
}

int TIPop::Save(TSimpleOStream& out) const {
    return SaveHead(out) == 0 && WriteInt32(out, count) ? 0 : -1;
}

void TIPop::Load(TSimpleIStream& in) {
    LoadHead(in);
    count = QdlReadInt32(in, "count of a POP N");
}
