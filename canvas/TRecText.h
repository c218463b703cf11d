// TRecText: a text field of a record (a text, a file, key or face name): a terminated text or the null
// text, in one pointer.
//
// Contract: the text either belongs to the record (Assign: a heap copy the field frees) or lives in the
// page's memory (Assign with a TRecArena: the arena frees it with the page). Null is kept apart from ""
// exactly as TStr keeps it, and the stored form is TStr's (int16 length, -1 for null, then the bytes).
// Copying is not allowed: a record is made once and never copied.
#pragma once

#include <cstdint>
#include <iosfwd>

class TRecArena;
class TSimpleIStream;
class TSimpleOStream;

class TRecText {
public:
    TRecText() = default;
    ~TRecText() { Free(); }
    TRecText(const TRecText&) = delete;
    TRecText& operator=(const TRecText&) = delete;

    const char* c_str() const { return Text() ? Text() : ""; }
    bool IsNull() const { return bits_ == 0; }

    // A copy of text (null: the null text), owned by the field or by the arena.
    void Assign(const char* text);
    void Assign(const char* text, TRecArena& arena);
    // Shares text that already lives in arena (a page's earlier copy of the same text).
    void Share(const char* arenaText);

    // 0 on success, -1 on failure, as TStr::Save and TStr::Load.
    int Save(TSimpleOStream& out) const;
    int Load(TSimpleIStream& in);

    friend bool operator==(const TRecText& a, const char* b);

private:
    // The low bit marks text in an arena; heap copies are aligned, so the bit is free.
    static constexpr uintptr_t kInArena = 1;
    const char* Text() const { return reinterpret_cast<const char*>(bits_ & ~kInArena); }
    void Free() noexcept;

    uintptr_t bits_ = 0;
};

std::ostream& operator<<(std::ostream& os, const TRecText& s);
