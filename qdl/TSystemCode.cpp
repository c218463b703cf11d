/*
 * Keeps the process-wide tables of built-in methods and turns the (table, index) pairs held in
 * records into methods of those tables. A builder function, which has to be registered first,
 * fills the tables. Loading a pair checks it only as far as possible without the tables' contents;
 * Resolve checks both numbers against the tables when the method is wanted. Executing the method
 * passes the caller's environment to its native handler.
 */
#include "qdl/TSystemCode.h"

#include <memory>
#include <ostream>

#include "core/TSimpleStream.h"
#include "core/ThrowMessage.h"
#include "qdl/QdlStream.h"
#include "qdl/TExQdl.h"

TSystemCodeTable SystemCodeTables[SystemCodeTableCount];
bool SystemTablesBuilt = false;

namespace {
TSystemTableBuilder gBuilder = nullptr;
}

void SetSystemTableBuilder(TSystemTableBuilder builder) {
    gBuilder = builder;
}

void BuildSystemTablesOnce() {
    // Without a builder the flag stays false, so a call made after SetSystemTableBuilder still
    // builds the tables.
    if (SystemTablesBuilt || !gBuilder)
        return;
    gBuilder();
    // Set only after the builder has returned: if it throws, the next call runs it again.
    SystemTablesBuilt = true;
}

// ---- TSystemCode ----------------------------------------------------------------------------------------

const TRttisClass& TSystemCode::RttisEntry() {
    static TRttisClassImpl<TSystemCode> entry("TSystemCode", &TCodeBase::RttisEntry());
    return entry;
}

void TSystemCode::Execute(TEnvironment& caller) {
    if (!handler) {
        ThrowMessage<TExQdlRuntimeError>("system method ", name, " has no handler");
    }
    handler(caller);
}

void TSystemCode::Print(std::ostream& os) const {
    TCodeBase::Print(os);
    os << (handler ? "NATIVE\n" : "NATIVE (no handler)\n");
}

// ---- TSystemCodeTable -----------------------------------------------------------------------------------

int32_t TSystemCodeTable::Append(TSystemCode* code) {
    std::unique_ptr<TSystemCode> guard(code);
    items_.Append(code);
    guard.release();
    return Count() - 1;
}

void TSystemCodeTable::Clear() {
    for (TSystemCode* code : items_)
        delete code;
    items_.Clear();
}

// ---- TSystemCodeVPointer --------------------------------------------------------------------------------

const TRttisClass& TSystemCodeVPointer::RttisEntry() {
    static TRttisClassImpl<TSystemCodeVPointer> entry("TSystemCodeVPointer", nullptr);
    return entry;
}

int TSystemCodeVPointer::Store(TSimpleOStream& out) const {
    return GetRttisClass().WriteObject(out, *this);
}

int TSystemCodeVPointer::Save(TSimpleOStream& out) const {
    return WriteInt32(out, table) && WriteInt32(out, index) ? 0 : -1;
}

void TSystemCodeVPointer::Load(TSimpleIStream& in) {
    // Both numbers are read and checked before either member is set, so a failed load leaves the
    // old pair in place.
    const int32_t t = QdlReadInt32(in, "system method table");
    const int32_t i = QdlReadInt32(in, "system method index");
    QdlCheckRange("system method table", t, 0, SystemCodeTableCount);
    // The size of the named table is not consulted here; Resolve compares the index with it.
    QdlCheckRange("system method index", i, 0, INT32_MAX);
    table = t;
    index = i;
}

void TSystemCodeVPointer::Print(std::ostream& os) const {
    os << "SYSTEM (" << table << ", " << index << ")";
}

// ---- TSystemVTable --------------------------------------------------------------------------------------

TSystemCode* TSystemVTable::Resolve(int32_t i) const {
    QdlCheckRange("system method table entry", i, 0, Count());
    const TSystemCodeVPointer* p = items_[static_cast<size_t>(i)];
    // Guards the array access that follows, also for an entry whose numbers were not set by Load.
    QdlCheckRange("system method table", p->table, 0, SystemCodeTableCount);
    const TSystemCodeTable& table = SystemCodeTables[p->table];
    QdlCheckRange("system method index", p->index, 0, table.Count());
    return table.At(p->index);
}

int TSystemVTable::Save(TSimpleOStream& out) const {
    return SaveItems(out, &TSystemCodeVPointer::Save);
}

void TSystemVTable::Load(TSimpleIStream& in) {
    // Each record is two int32, 8 bytes, so 24 bytes left allow a count of at most 3.
    LoadItems(in, 8, "system method table");
}
