// TStr: the owned 8-bit string used for every name, message, file name and stored text.
//
// Contract:
// - A TStr owns its buffer (new[]/delete[]). The null string (no buffer) reads as "" everywhere but stays
//   distinguishable: IsNull() is true only for it and its stream form has length -1 instead of 0.
// - A non-null buffer holds Capacity() + 2 bytes and the text length never exceeds Capacity() - 1.
// - Every operation that takes a text may be given this string's own text (or a pointer into it): the
//   source is copied before the buffer is released.
// - Copying yields an allocated text (a null source copies as ""); moving keeps the source's null-ness
//   exactly, so containers of TStr do not turn null strings into empty ones.
// - Running out of memory throws std::bad_alloc (what new[] throws) and leaves the string unchanged.
// - Stream form (Save/Load): int16 little-endian length (-1 null, else byte count), then the bytes without
//   terminator. At most 32767 bytes; Save refuses longer texts.
#pragma once

#include <cstdint>
#include <iosfwd>

class TSimpleIStream;
class TSimpleOStream;
class TStrStream;

class TStr {
public:
    // The longest text the 16-bit stream form can carry.
    static constexpr int MaxStoredLength = 32767;

    TStr() = default;
    TStr(const char* text); // NOLINT: implicit on purpose, texts are passed as literals everywhere
    TStr(const TStr& other);
    TStr(TStr&& other) noexcept;
    ~TStr();

    TStr& operator=(const TStr& other);
    TStr& operator=(TStr&& other) noexcept;
    TStr& operator=(const char* text);
    TStr& operator+=(const char* text);

    const char* c_str() const { return data_ ? data_ : ""; }
    bool IsNull() const { return data_ == nullptr; }
    int Length() const;
    int Capacity() const { return capacity_; }

    // Makes the capacity exactly n (n + 2 bytes allocated), keeping the whole text; when n is too small
    // for the text, the append that copies it grows the buffer again.
    void Reserve(int n);
    // An empty writable buffer with room for n characters and a terminator; the caller fills and
    // terminates it.
    char* GetBuffer(int n);
    // Appends at most maxLen bytes of text (all of it when maxLen < 0); returns the first appended byte.
    char* Append(const char* text, int maxLen = -1);
    // A zero character appends nothing.
    void AppendChar(char c);
    // Replaces the text by a copy of text (null text: the null string). capacityHint < 0 means
    // strlen(text) + 1.
    void Assign(const char* text, int capacityHint = -1);
    // Replaces every non-overlapping occurrence of find, left to right; replaced text is not rescanned.
    // An empty find leaves the string unchanged; the null string stays null.
    void ReplaceAll(const char* find, const char* replacement);
    // -1, 0 or 1 by unsigned byte comparison; null reads as "".
    int Compare(const char* text) const;
    // Only 'A'..'Z' change.
    void ToLower();
    void Swap(TStr& other) noexcept;

    // 0 on success, -1 on failure. Load leaves the null string when the length cannot be read and a
    // terminated prefix of what could be read when the text ends early.
    int Load(TSimpleIStream& in);
    int Save(TSimpleOStream& out) const;

    // A stream that appends to this string (include core/TStrStream.h to use it).
    TStrStream Stream();

    friend bool operator==(const TStr& a, const TStr& b) { return a.Compare(b.c_str()) == 0; }
    friend bool operator==(const TStr& a, const char* b) { return a.Compare(b) == 0; }

private:
    void Free() noexcept;
    char* AppendBytes(const char* text, int len);

    char* data_ = nullptr;
    int32_t capacity_ = 0;
};

// Writes the text ("" for the null string).
std::ostream& operator<<(std::ostream& os, const TStr& s);

// TStr::Stream returns a TStrStream by value; make it complete for every user of TStr.
#include "core/TStrStream.h"
