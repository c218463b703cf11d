// TKIVKeyList: named values for the placeholders of string resources ("%PAGENUM%", TKIVStrings).
//
// Contract:
// - Names are kept sorted by byte order, each once, and compared exactly (with regard to case).
// - Stream(name) appends to the value of that name, creating the entry when it is missing; the stream
//   writes into the entry directly and stays valid while the list lives (entries never move).
// - Substitute replaces, in one pass from left to right, "%%" by "%" and "%NAME%" by NAME's value when
//   the list has that name; every other '%' stays. Replaced text is never looked at again, so a value
//   that holds "%%" or another placeholder comes out as it is.
#pragma once

#include <map>

#include "core/TStr.h"
#include "core/TStrStream.h"

class TKIVKeyList {
public:
    TStrStream Stream(const char* name);
    // The value of name, or null when the list has no such entry.
    const TStr* Find(const char* name) const;
    int Count() const { return int(entries_.size()); }

    // The text with the placeholders of keys filled in; keys may be null (then only "%%" changes).
    static TStr Substitute(const char* text, const TKIVKeyList* keys);

private:
    struct ByteOrder {
        bool operator()(const TStr& a, const TStr& b) const { return a.Compare(b.c_str()) < 0; }
    };
    std::map<TStr, TStr, ByteOrder> entries_;
};
