// TNodeClassTable: the class table of one report file, with its global variables.
//
// Contract:
// - Created and owned by the node streamer; deleting it deletes its classes and everything in them.
//   The process-wide SystemCodeTables are not part of it and survive it.
// - The constructor builds the system-method tables once per process (BuildSystemTablesOnce), before
//   any class is read, because the records name built-in methods by (table, index).
// - Load reads the record (u32 count + TNodeClass records; int32 top class; the global TVarTable record;
//   it has no head) through a byte budget of the file's size, gives each class its index and owner, then
//   checks every class index in the model: allowed parents, allowed classes, default classes (-1 allowed)
//   and the top class (-1 allowed). A damaged record throws TExMalformedQdf (or the registry's
//   exceptions) and leaves the table empty.
#pragma once

#include <cstdint>
#include <vector>

#include "qdl/TNamedObj.h"
#include "qdl/TVarTable.h"

class TNodeClass;
class TSimpleIStream;
class TSimpleOStream;

class TNodeClassTable : public TNamedObj {
public:
    TVarTable globals;
    int32_t topClass = -1;

    TNodeClassTable();
    explicit TNodeClassTable(const char* n);
    TNodeClassTable(const TNodeClassTable&) = delete;
    TNodeClassTable& operator=(const TNodeClassTable&) = delete;
    ~TNodeClassTable() override;

    int32_t Count() const { return static_cast<int32_t>(classes_.size()); }
    // Null outside the table.
    TNodeClass* At(int32_t i) const;
    // Class i; TExMalformedQdf outside the table.
    TNodeClass* Class(int32_t i) const;
    // Takes ownership; sets the class's index and owner.
    void Append(TNodeClass* nodeClass);
    void Clear();

    void Load(TSimpleIStream& in);
    int Save(TSimpleOStream& out) const;

private:
    void Validate() const;

    std::vector<TNodeClass*> classes_;
};
