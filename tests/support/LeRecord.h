// LeRecord: the bytes of a hand-made record, field by field, in the order and form the persistence
// convention gives them (little-endian numbers, TStr's stream form, the record head, the class id of a
// tagged record; big-endian numbers for outside formats), so that a test states a layout itself rather than
// trusting the writer under test.
//
// Contract: header-only; every method appends to `bytes` and returns *this, so a record reads top to
// bottom. id(className) is the CRC-32 of the name, the number the class registry gives a class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/TCrc32.h"
#include "core/TRttisClass.h"

class LeRecord {
public:
    std::vector<uint8_t> bytes;

    LeRecord& u8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    LeRecord& u16(uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    LeRecord& u32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    LeRecord& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    // Big-endian fields, for the outside formats that store them so (PNG, TrueType).
    LeRecord& u16be(uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v >> 8));
        bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    LeRecord& u32be(uint32_t v) {
        return u16be(static_cast<uint16_t>(v >> 16)).u16be(static_cast<uint16_t>(v));
    }
    LeRecord& f64(double x) {
        uint64_t v;
        std::memcpy(&v, &x, 8);
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    // TStr stream form: int16 length, then the bytes; null gives the null string (length -1).
    LeRecord& str(const char* s) {
        const int16_t n = s ? static_cast<int16_t>(std::strlen(s)) : int16_t(-1);
        bytes.push_back(static_cast<uint8_t>(n));
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(n) >> 8));
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<uint8_t>(s[i]));
        return *this;
    }
    // Record head: name, tag pair (-1, -1).
    LeRecord& head(const char* name) { return str(name).i32(-1).i32(-1); }
    LeRecord& id(const TRttisClass& entry) { return u32(entry.Id()); }
    LeRecord& id(const char* className) { return u32(TCrc32::Of(className)); }
    LeRecord& raw(const std::vector<uint8_t>& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    // Bytes as they are, without a length.
    LeRecord& text(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    LeRecord& fill(size_t n, uint8_t b) {
        bytes.insert(bytes.end(), n, b);
        return *this;
    }
    std::string String() const { return std::string(bytes.begin(), bytes.end()); }
};
