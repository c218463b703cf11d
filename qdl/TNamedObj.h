// TNamedObj: the named base of every language object (classes, ports, variables, method-table entries,
// code objects, instructions), and the record head every one of their records begins with.
//
// Contract:
// - The record head is the name in TStr stream form, then two int32 tag values that are carried and
//   written back unchanged; nothing interprets them (both -1 on construction).
// - LoadHead throws TExMalformedQdf when the head is cut short; SaveHead returns 0, or -1 when the
//   stream failed.
// - TNamedObj has no registry entry of its own; persistent subclasses also derive from TRttisObject.
#pragma once

#include <cstdint>

#include "core/TStr.h"

class TSimpleIStream;
class TSimpleOStream;

struct TNamedObjTag {
    int32_t first = -1;
    int32_t second = -1;
};

class TNamedObj {
public:
    TStr name;
    TNamedObjTag tag;

    TNamedObj() = default;
    explicit TNamedObj(const char* n) : name(n) {}
    TNamedObj(const TNamedObj&) = default;
    TNamedObj& operator=(const TNamedObj&) = default;
    virtual ~TNamedObj() = default;

    const char* Name() const { return name.c_str(); }

    int SaveHead(TSimpleOStream& out) const;
    void LoadHead(TSimpleIStream& in);
};
