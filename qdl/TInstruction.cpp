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

int TInstruction::Load(TSimpleIStream& in) {
    LoadHead(in);
    return 0;
}

void TInstruction::Next(TEnvironment& env) {
    env.pc = static_cast<int32_t>(static_cast<uint32_t>(env.pc) + 1u);
}

void TInstructionTable::Assign(const TInstructionTable& other) {
    if (&other == this)
        return;
    Clear();
    for (TInstruction* i : other.items_) {
        TInstruction* c = i->Clone();
        if (!c)
            throw TExMalformedQdf("an instruction of an abstract class cannot be copied");
        Append(c);
    }
}

int TInstructionTable::Save(TSimpleOStream& out) const {
    if (!WriteUInt32(out, static_cast<uint32_t>(items_.size())))
        return -1;
    for (TInstruction* i : items_)
        if (i->Store(out) != 0)
            return -1;
    return 0;
}

void TInstructionTable::Load(TSimpleIStream& in) {
    Clear();
    // A tagged instruction is at least its class id and its head (4 + 2 + 8 bytes).
    const uint32_t n = QdlReadCount(in, 14, "instruction list");
    for (uint32_t k = 0; k < n; ++k)
        Append(ReadObjectAs<TInstruction>(TInstruction::RttisEntry(), in).release());
}
