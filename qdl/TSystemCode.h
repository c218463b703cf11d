// Built-in methods: TSystemCode, the references to them (TSystemCodeVPointer, TSystemVTable) and the
// eight process-wide SystemCodeTables.
//
// Contract:
// - SystemCodeTables exist for the whole process, empty until the table builder fills them. The builder
//   belongs to the engine, which installs it with SetSystemTableBuilder; the first TNodeClassTable
//   constructed while SystemTablesBuilt is false runs it (BuildSystemTablesOnce) and the flag is then
//   set, so it runs once per process. The order of each table is part of the file format.
// - A table owns its TSystemCode objects; they are never read from a file.
// - TSystemCode::Execute calls the handler with the caller's environment unchanged (no frame, no locals);
//   a system method without handler throws TExQdlRuntimeError.
// - TSystemVTable::Resolve(i) checks i, the table number and the index against the tables as they are
//   filled and throws TExMalformedQdf for anything outside them. Load checks the table number (0..7) and
//   that the index is not negative; the index against the table's size is checked when resolved.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "core/TGrowArray.h"
#include "core/TRttisClass.h"
#include "qdl/TCode.h"
#include "qdl/TOwnedList.h"

class TEnvironment;

using TSysHandler = void (*)(TEnvironment& env);

class TSystemCode : public TCodeBase {
public:
    TSysHandler handler = nullptr;
    bool variableParameterNumber = false;

    TSystemCode() = default;
    TSystemCode(const char* n, TSysHandler h) : TCodeBase(n), handler(h) {}

    static const TRttisClass& RttisEntry();
    const TRttisClass& GetRttisClass() const override { return RttisEntry(); }
    TCodeBase* Clone() const override { return new TSystemCode(*this); }
    void Execute(TEnvironment& caller) override;
    void Print(std::ostream& os) const override;
};

// One table of SystemCodeTables: owns its methods, grows by 16.
class TSystemCodeTable {
public:
    static constexpr uint32_t kStep = 16;

    constexpr TSystemCodeTable() = default;
    TSystemCodeTable(const TSystemCodeTable&) = delete;
    TSystemCodeTable& operator=(const TSystemCodeTable&) = delete;
    ~TSystemCodeTable() { Clear(); }

    int32_t Count() const { return items_.Count(); }
    uint32_t Capacity() const { return static_cast<uint32_t>(items_.Capacity()); }
    // Null outside the table.
    TSystemCode* At(int32_t i) const { return i >= 0 && i < Count() ? items_[i] : nullptr; }
    // Takes ownership (also when it throws: the method is then deleted); returns the new entry's index.
    int32_t Append(TSystemCode* code);
    void Clear();

private:
    TGrowArray<TSystemCode*, static_cast<int32_t>(kStep)> items_;
};

constexpr int32_t SystemCodeTableCount = 8;
// Table 0: node system methods; table 4: port system methods; the others stay empty.
extern TSystemCodeTable SystemCodeTables[SystemCodeTableCount];

using TSystemTableBuilder = void (*)();
extern bool SystemTablesBuilt;
// Installs the function that fills SystemCodeTables (null removes it).
void SetSystemTableBuilder(TSystemTableBuilder builder);
// Runs the installed builder when the tables are not built yet, then sets SystemTablesBuilt. Without an
// installed builder nothing happens and the flag stays false.
void BuildSystemTablesOnce();

class TSystemCodeVPointer : public TRttisObject {
public:
    int32_t table = -1;
    int32_t index = -1;

    TSystemCodeVPointer() = default;
    TSystemCodeVPointer(int32_t t, int32_t i) : table(t), index(i) {}

    static const TRttisClass& RttisEntry();
    const TRttisClass& GetRttisClass() const override { return RttisEntry(); }
    int Store(TSimpleOStream& out) const;
    TSystemCodeVPointer* Clone() const { return new TSystemCodeVPointer(*this); }
    // int32 table, int32 index.
    int Save(TSimpleOStream& out) const;
    void Load(TSimpleIStream& in);
    void Print(std::ostream& os) const;
};

// The system-method table of a node class or port; owns its entries.
class TSystemVTable : public TOwnedList<TSystemCodeVPointer> {
public:
    TSystemVTable() = default;
    TSystemVTable(const TSystemVTable& other) { AppendCopies(other); }

    // The system method entry i names; TExMalformedQdf when anything is out of range.
    TSystemCode* Resolve(int32_t i) const;

    // u32 count, then count {int32 table, int32 index}.
    int Save(TSimpleOStream& out) const;
    void Load(TSimpleIStream& in);
};
