/*
 * Supplies the default storing, loading and stepping of instructions, and the deep copying and
 * persistence of the table that owns them.
 */
#include "qdl/TInstruction.h"

#include "core/TSimpleStream.h"
#include "qdl/QdlStream.h"
#include "qdl/TEnvironment.h"
#include "qdl/TExQdl.h"

const TRttisClass& TInstruction::RttisEntry() {
    static TRttisClassImpl<TInstruction> entry("TInstruction", nullptr);
    return entry;
}

int TInstruction::Store(TSimpleOStream& out) const {
    return GetRttisClass().WriteObject(out, *this);
}

int TInstruction::Save(TSimpleOStream& out) const {
    return SaveHead(out);
}

void TInstruction::Load(TSimpleIStream& in) {
    LoadHead(in);
}

void TInstruction::Next(TEnvironment& env) {
    // At 2147483647 the step wraps to -2147483648, a negative index.
    env.pc = static_cast<int32_t>(static_cast<uint32_t>(env.pc) + 1u);
}

void TInstructionTable::Assign(const TInstructionTable& other) {
    // Without this test, Clear would delete the very instructions about to be cloned.
    if (&other == this)
        return;
    Clear();
    for (TInstruction* i : other.items_) {
        TInstruction* c = i->Clone();
        // Copies appended before the failing instruction stay in the table.
        if (!c)
            throw TExMalformedQdf("an instruction of an abstract class cannot be copied");
        Append(c);
    }
}

int TInstructionTable::Save(TSimpleOStream& out) const {
    return SaveItems(out, &TInstruction::Store);
}

void TInstructionTable::Load(TSimpleIStream& in) {
    // A tagged instruction is at least its class id and its head (4 + 2 + 8 bytes).
    LoadTaggedItems(in, 14, "instruction list");
}
