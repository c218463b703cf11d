/*
 * Keeps an owned, ordered list of variables and turns it into stack frames and stored records.
 * AssignIndexes fixes each variable's index and the slot count; Instantiate and BindAll then use
 * both to fill a frame. Loading trusts neither number until Validate has compared them with the
 * list. The method table adds a first index that can be negative, which reaches the entries a
 * caller pushed below the frame.
 */
#include "qdl/TVarTable.h"

#include <cstring>
#include <memory>
#include <ostream>

#include "core/TSimpleStream.h"
#include "qdl/QdlStream.h"
#include "qdl/TEnvironment.h"
#include "qdl/TExQdl.h"
#include "qdl/TValue.h"
#include "qdl/TVarBase.h"

namespace {

// A tagged variable record is at least its class id and its head (4 + 2 + 8 bytes).
constexpr uint32_t kMinVariableBytes = 14;

} // namespace

TVarTable::TVarTable(const TVarTable& other) : slotCount(other.slotCount) {
    for (TVarBase* v : other)
        Append(v->Clone());
}

TVarTable& TVarTable::operator=(const TVarTable& other) {
    if (&other == this)
        return *this;
    // All clones are made before the old content is touched, so a failing Clone leaves this table
    // as it was.
    std::vector<TVarBase*> copies;
    try {
        for (TVarBase* v : other)
            copies.push_back(v->Clone());
    } catch (...) {
        for (TVarBase* v : copies)
            delete v;
        throw;
    }
    Clear();
    items_ = std::move(copies);
    slotCount = other.slotCount;
    return *this;
}

TVarValued* TVarTable::ValuedAt(int32_t i) const {
    TVarBase* v = At(i);
    return v ? v->AsValued() : nullptr;
}

TVarBase* TVarTable::Find(const char* name) const {
    const int32_t i = FindIndex(name);
    return i >= 0 ? items_[static_cast<size_t>(i)] : nullptr;
}

int32_t TVarTable::FindIndex(const char* name) const {
    // The substitute for a null name is needed because strcmp must not be given a null pointer.
    for (size_t i = 0; i < items_.size(); ++i)
        if (std::strcmp(items_[i]->Name(), name ? name : "") == 0)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t TVarTable::ParamCount() const {
    int32_t n = 0;
    for (TVarBase* v : items_)
        if (v->IsPlainParameter())
            ++n;
    return n;
}

TVarParameter* TVarTable::Param(int32_t k) const {
    if (k < 0)
        return nullptr;
    for (TVarBase* v : items_)
        if (v->IsPlainParameter() && k-- == 0)
            return static_cast<TVarParameter*>(v);
    return nullptr;
}

int32_t TVarTable::AssignIndexes() {
    // With first index -3 and a Numeric return, one parameter, the argument count and two locals,
    // the indexes run -3 to 1 and the slot count becomes 2.
    int32_t counter = FirstIndex();
    for (TVarBase* v : items_)
        v->AssignIndex(counter);
    slotCount = counter;
    return counter;
}

void TVarTable::Instantiate(TEnvironment& env, Locality locality) {
    // The handles must exist before Init looks them up. Entries at negative indexes are not pushed
    // here; they come from the call.
    env.Stack().AddHandles(slotCount);
    for (TVarBase* v : items_)
        v->Init(env, locality);
}

void TVarTable::BindAll(TEnvironment& env, Locality locality) {
    for (TVarBase* v : items_)
        v->Bind(env, locality);
}

void TVarTable::LoadVariables(TSimpleIStream& in) {
    LoadTaggedItems(in, kMinVariableBytes, "variable list");
}

int TVarTable::SaveVariables(TSimpleOStream& out) const {
    return SaveItems(out, &TVarBase::Store);
}

void TVarTable::Validate(int32_t firstIndex) const {
    const int64_t n = Count();
    // Upper bounds are exclusive: five variables allow a slot count of 0 to 5 and a first index of
    // -5 to 0.
    QdlCheckRange("slot count", slotCount, 0, n + 1);
    QdlCheckRange("first index", firstIndex, -n, 1);
    for (TVarBase* v : items_) {
        auto* valued = dynamic_cast<const TVarValued*>(v);
        if (valued && valued->TakesIndex())
            QdlCheckRange("variable index", valued->index, firstIndex, slotCount);
    }
}

void TVarTable::Load(TSimpleIStream& in) {
    LoadVariables(in);
    try {
        slotCount = QdlReadInt32(in, "slot count");
        Validate(0);
    } catch (...) {
        // Emptying the table keeps unchecked indexes from being used if the caller catches the
        // error.
        Clear();
        slotCount = 0;
        throw;
    }
}

int TVarTable::Save(TSimpleOStream& out) const {
    // Numbering must precede both writes, since the records contain the indexes and the slot count
    // follows them.
    const_cast<TVarTable*>(this)->AssignIndexes();
    if (SaveVariables(out) != 0)
        return -1;
    return WriteInt32(out, slotCount) ? 0 : -1;
}

void TVarTable::Print(std::ostream& os) const {
    os << "VARIABLES (slots " << slotCount << ", first index " << FirstIndex() << ")\n";
    for (TVarBase* v : items_) {
        os << "  ";
        v->Print(os);
        os << "\n";
    }
}

TLocalVarTable::TLocalVarTable() {
    // The return variable has to stay first, because ReturnsValue looks only at position 0.
    Append(new TVarReturn(BasicType::NoType));
}

void TLocalVarTable::Load(TSimpleIStream& in) {
    LoadVariables(in);
    try {
        slotCount = QdlReadInt32(in, "slot count");
        firstIndex = QdlReadInt32(in, "first index");
        Validate(firstIndex);
        const int32_t below = EntriesBelowFrame();
        // Tighter than Validate, which also counts locals. Two parameters and a NoType return give
        // 3 entries below, so -3 is the lowest start.
        QdlCheckRange("first index of a method", firstIndex, -int64_t(below), 1);
    } catch (...) {
        Clear();
        slotCount = 0;
        firstIndex = 0;
        throw;
    }
}

bool TLocalVarTable::ReturnsValue() const {
    const TVarBase* first = At(0);
    const TVarReturn* ret = first ? first->AsReturn() : nullptr;
    return ret && ret->type != BasicType::NoType;
}

int32_t TLocalVarTable::EntriesBelowFrame() const {
    return (ReturnsValue() ? 1 : 0) + ParamCount() + 1;
}

int TLocalVarTable::Save(TSimpleOStream& out) const {
    if (TVarTable::Save(out) != 0)
        return -1;
    return WriteInt32(out, firstIndex) ? 0 : -1;
}
