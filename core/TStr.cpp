#include "core/TStr.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <ostream>
#include <string>
#include <utility>

#include "core/TSimpleStream.h"
#include "platform/AsciiCase.h"

namespace {
// Growth above the needed length: enough that building a text one character at a time through
// TStrStream does not reallocate on every character.
int GrowthStep(int total) {
    if (total <= 64)
        return 16;
    if (total <= 256)
        return 64;
    return 256;
}
} // namespace

TStr::TStr(const char* text) {
    Assign(text, -1);
}

TStr::TStr(const TStr& other) {
    Assign(other.c_str(), -1);
}

TStr::TStr(TStr&& other) noexcept : data_(other.data_), capacity_(other.capacity_) {
    other.data_ = nullptr;
    other.capacity_ = 0;
}

TStr::~TStr() {
    Free();
}

void TStr::Free() noexcept {
    delete[] data_;
    data_ = nullptr;
    capacity_ = 0;
}

void TStr::Swap(TStr& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(capacity_, other.capacity_);
}

TStr& TStr::operator=(const TStr& other) {
    if (&other == this)
        return *this;
    if (other.IsNull()) {
        Free();
        return *this;
    }
    Assign(other.data_, other.capacity_);
    return *this;
}

TStr& TStr::operator=(TStr&& other) noexcept {
    if (&other != this) {
        Free();
        Swap(other);
    }
    return *this;
}

TStr& TStr::operator=(const char* text) {
    Assign(text, -1);
    return *this;
}

TStr& TStr::operator+=(const char* text) {
    Append(text);
    return *this;
}

int TStr::Length() const {
    return data_ ? static_cast<int>(std::strlen(data_)) : 0;
}

void TStr::Reserve(int n) {
    if (n < 0)
        n = 0;
    if (data_ && capacity_ == n)
        return;
    char* fresh = new char[static_cast<size_t>(n) + 2];
    fresh[0] = 0;
    char* old = data_;
    const int32_t oldCapacity = capacity_;
    data_ = fresh;
    capacity_ = n;
    if (old) {
        try {
            AppendBytes(old, static_cast<int>(std::strlen(old)));
        } catch (...) {
            // Growing again failed: go back to the old buffer so the text is not lost.
            delete[] data_;
            data_ = old;
            capacity_ = oldCapacity;
            throw;
        }
        delete[] old;
    }
}

char* TStr::GetBuffer(int n) {
    if (n < 0)
        n = 0;
    if (n > INT32_MAX - 2)
        throw std::bad_alloc();
    if (data_ && capacity_ == n + 1) {
        data_[0] = 0;
        return data_;
    }
    Free();
    Reserve(n + 1);
    return data_;
}

char* TStr::Append(const char* text, int maxLen) {
    if (!text)
        text = "";
    // With a limit, nothing past it is read: the stream buffer hands over runs that are not terminated.
    const size_t len = maxLen >= 0 ? strnlen(text, static_cast<size_t>(maxLen)) : std::strlen(text);
    if (len > static_cast<size_t>(INT32_MAX) - 512)
        throw std::bad_alloc();
    return AppendBytes(text, static_cast<int>(len));
}

// len bytes of text, which need not be terminated; text may lie inside this string's own buffer.
char* TStr::AppendBytes(const char* text, int len) {
    // A text inside our own buffer would be freed by the growth below: keep its offset instead.
    const auto at = reinterpret_cast<uintptr_t>(text);
    const auto base = reinterpret_cast<uintptr_t>(data_);
    const bool inside = data_ && at >= base && at < base + static_cast<uintptr_t>(capacity_) + 2;
    const uintptr_t offset = inside ? at - base : 0;
    if (!data_)
        Reserve(len + 1);
    const int old = Length();
    const int64_t total = static_cast<int64_t>(old) + len;
    if (total > INT32_MAX - 512)
        throw std::bad_alloc();
    if (total > capacity_ - 1)
        Reserve(static_cast<int>(total) + GrowthStep(static_cast<int>(total)));
    if (inside)
        text = data_ + offset;
    std::memmove(data_ + old, text, static_cast<size_t>(len));
    data_[total] = 0;
    return data_ + old;
}

void TStr::AppendChar(char c) {
    if (c == 0)
        return;
    AppendBytes(&c, 1);
}

void TStr::Assign(const char* text, int capacityHint) {
    if (!text) {
        Free();
        return;
    }
    // Build the new text apart first: text may be (inside) our own buffer.
    TStr fresh;
    if (capacityHint < 0) {
        size_t len = std::strlen(text);
        if (len > static_cast<size_t>(INT32_MAX) - 512)
            throw std::bad_alloc();
        capacityHint = static_cast<int>(len) + 1;
    }
    fresh.Reserve(capacityHint);
    fresh.Append(text);
    Swap(fresh);
}

void TStr::ReplaceAll(const char* find, const char* replacement) {
    if (!data_ || !find || !*find)
        return;
    if (!replacement)
        replacement = "";
    // The old text is scanned while the new one is built elsewhere, so replaced text is never rescanned
    // and a replacement that points into our own text stays valid.
    TStr old;
    Swap(old);
    try {
        const size_t findLen = std::strlen(find);
        const size_t replLen = std::strlen(replacement);
        const char* scan = old.data_;
        for (const char* hit; (hit = std::strstr(scan, find)) != nullptr; scan = hit + findLen) {
            AppendBytes(scan, static_cast<int>(hit - scan));
            AppendBytes(replacement, static_cast<int>(replLen));
        }
        Append(scan);
    } catch (...) {
        Swap(old);
        throw;
    }
}

int TStr::Compare(const char* text) const {
    const int r = std::strcmp(c_str(), text ? text : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

void TStr::ToLower() {
    if (!data_)
        return;
    for (char* p = data_; *p; ++p)
        *p = AsciiLower(*p);
}

int TStr::Load(TSimpleIStream& in) {
    Free();
    int16_t length;
    if (!ReadInt16(in, length))
        return -1;
    if (length < 0)
        return 0;
    Reserve(length + 1);
    const int got = length > 0 ? in.Read(data_, length) : 0;
    data_[got > 0 ? got : 0] = 0;
    return (got == length && in.Ok()) ? 0 : -1;
}

int TStr::Save(TSimpleOStream& out) const {
    const int len = Length();
    if (len > MaxStoredLength)
        return -1;
    const int16_t stored = data_ ? static_cast<int16_t>(len) : int16_t(-1);
    if (!WriteInt16(out, stored))
        return -1;
    if (len > 0)
        out.Write(data_, len);
    return out.Ok() ? 0 : -1;
}

TStrStream TStr::Stream() {
    return TStrStream(this);
}

std::ostream& operator<<(std::ostream& os, const TStr& s) {
    return os << s.c_str();
}
