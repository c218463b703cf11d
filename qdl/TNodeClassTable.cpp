/*
 * Holds the node classes of a report in list order and reads or writes them together with the top
 * class and the global variables. Load appends each class as soon as it is read, which fixes its
 * index. The class indexes are checked last, because a class may name another that comes later in
 * the list.
 */
#include "qdl/TNodeClassTable.h"

#include <memory>

#include "core/TSimpleStream.h"
#include "core/ThrowMessage.h"
#include "qdl/QdlStream.h"
#include "qdl/TExQdl.h"
#include "qdl/TNodeClass.h"
#include "qdl/TSystemCode.h"

namespace {

// The smallest TNodeClass record: head (10), an empty variable table (8), five empty lists, two int32.
constexpr uint32_t kMinClassBytes = 10 + 8 + 5 * 4 + 8;

// Accepts 0 to count - 1, and -1 only where noneAllowed is set: with three classes 2 passes, 3
// throws, and -1 passes as a top class but not as an allowed parent.
void CheckClassIndex(const char* what, const TStr& owner, int32_t value, int32_t count, bool noneAllowed) {
    if ((noneAllowed && value == -1) || (value >= 0 && value < count))
        return;
    ThrowMessage<TExMalformedQdf>(owner, ": ", what, " ", value, " is not a class of the ", count);
}

} // namespace

TNodeClassTable::TNodeClassTable() {
    BuildSystemTablesOnce();
}

TNodeClassTable::TNodeClassTable(const char* n) : TNamedObj(n) {
    BuildSystemTablesOnce();
}

TNodeClassTable::~TNodeClassTable() {
    Clear();
}

TNodeClass* TNodeClassTable::At(int32_t i) const {
    return i >= 0 && i < Count() ? classes_[static_cast<size_t>(i)] : nullptr;
}

TNodeClass* TNodeClassTable::Class(int32_t i) const {
    QdlCheckRange("class index", i, 0, Count());
    return classes_[static_cast<size_t>(i)];
}

void TNodeClassTable::Append(TNodeClass* nodeClass) {
    // push_back can throw when the vector has to grow; until it has succeeded the guard deletes
    // the class, afterwards the table does.
    std::unique_ptr<TNodeClass> guard(nodeClass);
    nodeClass->index = Count();
    nodeClass->owner = this;
    classes_.push_back(nodeClass);
    guard.release();
}

void TNodeClassTable::Clear() {
    for (TNodeClass* c : classes_)
        delete c;
    classes_.clear();
}

void TNodeClassTable::Load(TSimpleIStream& source) {
    // Every read below must go through in rather than source, or it would not count against the
    // byte budget.
    TBoundedIStream in(source, QdlSegmentLimit(source));
    Clear();
    globals.Clear();
    globals.slotCount = 0;
    topClass = -1;
    try {
        const uint32_t n = QdlReadCount(in, kMinClassBytes, "class list");
        for (uint32_t k = 0; k < n; ++k) {
            auto c = std::make_unique<TNodeClass>();
            c->Load(in);
            Append(c.release());
        }
        topClass = QdlReadInt32(in, "top class");
        globals.Load(in);
        Validate();
    } catch (...) {
        // Classes read before the failure are already in classes_, so they are deleted here before
        // the exception goes on to the caller.
        Clear();
        topClass = -1;
        throw;
    }
}

int TNodeClassTable::Save(TSimpleOStream& out) const {
    if (!WriteUInt32(out, static_cast<uint32_t>(classes_.size())))
        return -1;
    for (TNodeClass* c : classes_)
        if (c->Save(out) != 0)
            return -1;
    if (!WriteInt32(out, topClass))
        return -1;
    return globals.Save(out);
}

void TNodeClassTable::Validate() const {
    const int32_t n = Count();
    for (TNodeClass* c : classes_) {
        TStr owner;
        owner.Stream() << "class " << c->name;
        for (int32_t p : c->allowedParents)
            CheckClassIndex("allowed parent", owner, p, n, false);
        for (int32_t i = 0; i < c->ports.Count(); ++i) {
            const TPort* port = c->ports.At(i);
            TStr portOwner;
            portOwner.Stream() << owner << " port " << port->name;
            CheckClassIndex("default class", portOwner, port->defaultClass, n, true);
            for (int32_t a : port->allowedClasses)
                CheckClassIndex("allowed class", portOwner, a, n, false);
        }
    }
    CheckClassIndex("top class", TStr("class table"), topClass, n, true);
}
