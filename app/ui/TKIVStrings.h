// TKIVStrings: the process-wide cache of string resources, with named placeholders filled in.
//
// Contract:
// - Get loads string `id` once (LoadStringA, at most 511 bytes; a missing string is an empty text and
//   is cached as such), fills in the placeholders of keys (TKIVKeyList::Substitute: "%NAME%" and
//   "%%", in one pass; keys may be null) and keeps the result as the id's formatted text. The text
//   returned stays valid until the next Get of the same id or Clear.
// - SetModule names the module the strings are loaded from (the program's instance); Clear frees every
//   cached text and forgets the module.
// - One thread, no locks.
#pragma once

#include <map>

#include "app/ui/TKIVKeyList.h"
#include "core/TStr.h"
#include "platform/WinUser.h"

class TKIVStrings {
public:
    static const TStr& Get(UINT id, const TKIVKeyList* keys);
    static void Clear();
    static void SetModule(HINSTANCE module);
    static HINSTANCE Module();
    // The number of cached raw texts (for the process-state check).
    static int CachedCount();

private:
    static TKIVStrings& Instance();

    std::map<UINT, TStr> raw_;
    std::map<UINT, TStr> formatted_;
    HINSTANCE module_ = nullptr;
};
