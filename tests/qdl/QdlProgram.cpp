#include "QdlProgram.h"

#include <stdexcept>

#include "core/TMemoryStream.h"
#include "core/TSimpleStream.h"
#include "qdl/TPort.h"
#include "qdl/TSystemCode.h"
#include "qdl/TVTable.h"
#include "qdl/TVarBase.h"
#include "tests/support/ThrownText.h"

namespace qdlprog {

std::string TextOf(const std::function<void()>& f) {
    return ThrownText(f, "(no exception)");
}

// ---- MethodBuilder --------------------------------------------------------------------------------------

MethodBuilder& MethodBuilder::Returns(BasicType t) {
    // Relies on entry 0 of a new method's locals being its TVarReturn. Call it before the first
    // instruction, because Seal() reads this type once to number the table.
    static_cast<TVarReturn*>(code_->locals.At(0))->SetType(t);
    return *this;
}

MethodBuilder& MethodBuilder::Param(const char* name, BasicType t, PassingMode mode) {
    params_.push_back(new TVarParameter(name, t, mode));
    return *this;
}

MethodBuilder& MethodBuilder::Local(const char* name, BasicType t) {
    locals_.push_back(new TVarVariable(name, t));
    return *this;
}

MethodBuilder& MethodBuilder::Local(const char* name, const TValue& value) {
    auto* v = new TVarVariable(name, value.Kind());
    v->SetValue(value);
    locals_.push_back(v);
    return *this;
}

// Runs its body once. A Param or Local declared afterwards stays in the builder's vectors and does
// not reach the method's table.
void MethodBuilder::Seal() {
    if (sealed_)
        return;
    sealed_ = true;
    TLocalVarTable& table = code_->locals;
    const bool returns = static_cast<TVarReturn*>(table.At(0))->type != BasicType::NoType;
    for (TVarParameter* p : params_)
        table.Append(p);
    table.Append(new TVarNOfParm());
    for (TVarVariable* v : locals_)
        table.Append(v);
    // Counts the entries that come before the locals: the parameters, NPARM.VALUE and, if the
    // method returns something, the return value. Two parameters and a Numeric result give -(2 + 1
    // + 1) = -4; no parameters and no result give -1.
    table.firstIndex = -(static_cast<int32_t>(params_.size()) + 1 + (returns ? 1 : 0));
    table.AssignIndexes();
}

MethodBuilder& MethodBuilder::Emit(TInstruction* instruction) {
    Seal();
    code_->instructions.Append(instruction);
    return *this;
}

MethodBuilder& MethodBuilder::Imm(const TValue& v) {
    auto* i = new TIPushImmediate();
    i->constant = TValueHandle(v);
    return Emit(i);
}
MethodBuilder& MethodBuilder::Imm(double x) {
    return Imm(TValue(x));
}
MethodBuilder& MethodBuilder::Imm(const char* text) {
    return Imm(TValue(text));
}
MethodBuilder& MethodBuilder::ImmUndefined() {
    return Emit(new TIPushImmediate());
}

MethodBuilder& MethodBuilder::PushLocal(const char* name) {
    // The lookup needs the finished table, since names declared so far may still be waiting in the
    // vectors.
    Seal();
    const int32_t position = code_->locals.FindIndex(name);
    if (position < 0)
        throw std::logic_error(std::string("no local ") + name);
    return PushLocalAt(position);
}

// The position is not checked, so a test can name a variable outside the table and watch the run
// fail.
MethodBuilder& MethodBuilder::PushLocalAt(int32_t position) {
    auto* i = new TIPushLocal();
    i->variableIndex = position;
    return Emit(i);
}

MethodBuilder& MethodBuilder::PushGlobal(int32_t position) {
    auto* i = new TIPushObject();
    i->variableIndex = position;
    return Emit(i);
}

MethodBuilder& MethodBuilder::Pop(int32_t n) {
    auto* i = new TIPop();
    i->count = n;
    return Emit(i);
}

MethodBuilder& MethodBuilder::Label(const char* label) {
    Seal();
    // The count is the pc of the next instruction to be emitted. A label emits nothing itself, and
    // placing the same name again moves it.
    labels_[label] = code_->instructions.Count();
    return *this;
}

MethodBuilder& MethodBuilder::JumpTo(TINearControlTransfer* jump, const char* label) {
    Emit(jump);
    fixups_.emplace_back(code_->instructions.Count() - 1, label);
    return *this;
}
MethodBuilder& MethodBuilder::Jump(const char* label) {
    return JumpTo(new TIJump(), label);
}
MethodBuilder& MethodBuilder::JZero(const char* label) {
    return JumpTo(new TIJZero(), label);
}
MethodBuilder& MethodBuilder::JNotZero(const char* label) {
    return JumpTo(new TIJNotZero(), label);
}

MethodBuilder& MethodBuilder::UserCall(int32_t function, int32_t k) {
    auto* i = new TIUserCall();
    i->functionIndex = function;
    i->argumentCount = k;
    return Emit(i);
}

MethodBuilder& MethodBuilder::PortUserCall(int32_t port, int32_t function, int32_t k) {
    auto* i = new TIPortUserCall();
    i->functionIndex = function;
    i->argumentCount = k;
    i->SetPort(port);
    return Emit(i);
}

MethodBuilder& MethodBuilder::SystemCall(int32_t function, int32_t k) {
    auto* i = new TISystemCall();
    i->functionIndex = function;
    i->argumentCount = k;
    return Emit(i);
}

MethodBuilder& MethodBuilder::Return() {
    return Emit(new TIReturn());
}

TCode* MethodBuilder::Done() {
    Seal();
    for (const auto& [pc, label] : fixups_) {
        auto it = labels_.find(label);
        if (it == labels_.end())
            throw std::logic_error("no label " + label);
        // Offsets count from the instruction after the jump: a jump at pc 9 to a label at 12 gets
        // 12 - 10 = 2, and one back to 0 gets -10.
        static_cast<TINearControlTransfer*>(code_->instructions[pc])->offset = it->second - (pc + 1);
    }
    // A second Done() resolves just the jumps added since, leaving offsets a test has changed by
    // hand as they are.
    fixups_.clear();
    return code_;
}

// ---- QdlProgram -----------------------------------------------------------------------------------------

QdlProgram::QdlProgram() : table_(std::make_unique<TNodeClassTable>()), class_(new TNodeClass("Calc")) {
    table_->Append(class_);
    // The class appended above is at position 0, the class index Node() writes into its record.
    table_->topClass = 0;
}

QdlProgram::~QdlProgram() {
    node_.reset(); // the node's entries go before the class that describes them
    table_.reset();
}

int32_t QdlProgram::ClassVariable(const char* name, const TValue& value) {
    auto* v = new TVarVariable(name, value.Kind());
    v->SetValue(value);
    class_->variables.Append(v);
    // Renumbered after each append, so slotCount is current when Node() writes it.
    class_->variables.AssignIndexes();
    return class_->variables.Count() - 1;
}

int32_t QdlProgram::AddPort(const char* name) {
    class_->ports.Append(new TPort(name));
    return class_->ports.Count() - 1;
}

MethodBuilder QdlProgram::Method(const char* name, int32_t port) {
    TCodeTable& codes = port < 0 ? class_->codes : class_->Port(port)->codes;
    TVTable& vtable = port < 0 ? class_->vtable : class_->Port(port)->vtable;
    auto* code = new TCode(name);
    codes.Append(code);
    // The vtable entry stores the method's position in the code list of the same owner, class or
    // port.
    vtable.Append(new TVPointer(name, codes.Count() - 1));
    return MethodBuilder(code, vtable.Count() - 1);
}

int32_t QdlProgram::SystemEntry(int32_t table, int32_t index) {
    class_->systemVTable.Append(new TSystemCodeVPointer(table, index));
    return class_->systemVTable.Count() - 1;
}

TNode& QdlProgram::Node() {
    if (!node_) {
        // The node record: index in parent, parent slot, class index, no children, one owned entry per
        // class variable (its default), unique id, one pass counter per port.
        TMemoryOStream rec;
        WriteInt32(rec, -1);
        WriteInt32(rec, -1);
        WriteInt32(rec, 0);
        WriteUInt32(rec, 0);
        const TVarTable& vars = class_->variables;
        WriteUInt32(rec, static_cast<uint32_t>(vars.slotCount));
        for (int32_t i = 0; i < vars.Count(); ++i) {
            const auto* v = dynamic_cast<const TVarVariable*>(vars.At(i));
            TValueHandle(v->defaultValue).Save(rec);
        }
        WriteInt32(rec, 1);
        WriteUInt32(rec, static_cast<uint32_t>(class_->ports.Count()));
        for (int32_t p = 0; p < class_->ports.Count(); ++p)
            WriteInt32(rec, 0);
        TMemoryIStream in(rec.Bytes());
        node_ = std::make_unique<TNode>(nullptr, table_.get(), in);
    }
    return *node_;
}

} // namespace qdlprog
