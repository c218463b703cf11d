/*
 * Moves the program counter for jumps. The work is done in Next, and conditional jumps leave the
 * decision to the virtual Test, which consumes one operand.
 */
#include "qdl/TINearControlTransfer.h"

#include "core/TSimpleStream.h"
#include "qdl/QdlOperands.h"
#include "qdl/QdlStream.h"
#include "qdl/TEnvironment.h"
#include "qdl/TValue.h"

namespace {

int32_t AddPc(int32_t pc, int32_t delta) {
    // Signed overflow would be undefined; through uint32, 2147483647 + 1 becomes -2147483648, a pc
    // the machine refuses.
    return static_cast<int32_t>(static_cast<uint32_t>(pc) + static_cast<uint32_t>(delta));
}

// Pops the tested value (it is gone even when the kind check throws) and reads its number.
double PopTested(TEnvironment& env, const TInstruction& who) {
    std::unique_ptr<TValueHandle> tested = QdlPopOperand(env, who);
    return tested->AsNumeric();
}

} // namespace

int TINearControlTransfer::Save(TSimpleOStream& out) const {
    return SaveHead(out) == 0 && WriteInt32(out, offset) ? 0 : -1;
}

void TINearControlTransfer::Load(TSimpleIStream& in) {
    LoadHead(in);
    offset = QdlReadInt32(in, "offset of a jump");
}

void TIJump::Next(TEnvironment& env) {
    // At pc 10 an offset of -3 leads to 8.
    env.pc = AddPc(env.pc, AddPc(1, offset));
}

void TIJCond::Next(TEnvironment& env) {
    // Stepping first makes the offset relative to the following instruction: from pc 4 with offset
    // 3, execution goes on at 5 or at 8.
    env.pc = AddPc(env.pc, 1);
    if (Test(env))
        env.pc = AddPc(env.pc, offset);
}

bool TIJZero::Test(TEnvironment& env) {
    return PopTested(env, *this) == 0.0;
}

bool TIJNotZero::Test(TEnvironment& env) {
    return PopTested(env, *this) != 0.0;
}
