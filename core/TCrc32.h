// TCrc32: the standard reflected CRC-32 (polynomial 0xEDB88320, as zlib and PNG compute it).
//
// Contract: a TCrc32 starts reset; Update folds bytes in and returns the checksum so far, so a text can be
// checked in pieces (reset only on the first piece). Class ids, attachment name hashes and cache keys
// are made with it, so its values are part of the file format.
#pragma once

#include <cstddef>
#include <cstdint>

class TCrc32 {
public:
    TCrc32() = default;
    uint32_t Update(const void* data, int len, bool reset = false);
    uint32_t Value() const { return ~reg_; }
    // The checksum of one buffer.
    static uint32_t Of(const void* data, size_t len);
    static uint32_t Of(const char* text);
    // The checksum of text with 'A'..'Z' folded to lower case (AsciiLower), null read as "": the key of a
    // name found without regard to case (attachment names, embedded font faces).
    static uint32_t OfLower(const char* text);

private:
    uint32_t reg_ = 0xFFFFFFFFu;
};
