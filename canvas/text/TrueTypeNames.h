// ReadTrueTypeNames: the family and the style bits of a TrueType file, read from its own "name" and
// "head" tables, for the installed-font table.
//
// Contract:
// - All numbers are big-endian. The table directory (numTables at offset 4, 16-byte records from offset
//   12: tag, checksum, offset, length) is read first; every offset, count and length is checked against
//   the file's size before it is used, in 64 bits. Anything that points past the end of the file makes
//   the read fail with a text saying what ("truncated table directory", "name table past the end of the
//   file", ...): the file is then not a usable font.
// - family: the name records with platform 1 (Macintosh), encoding 0 (Roman) and name id 1, the last one
//   read winning, cut to 127 bytes. A file with none takes the last Windows-platform record (platform 3,
//   encoding 1 or 0, name id 1), its UTF-16 turned into Windows-1252 bytes ('?' for what the code page
//   lacks). Empty when the file has no name table or no family record.
// - macStyle: the head table's macStyle (offset 44); 0 without a head table.
// - FontBytes is what the reader reads from: a file (opened "rb", closed by its destructor) or memory.
//   FontU16 and FontU32 read the file's big-endian numbers from bytes read through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

inline uint16_t FontU16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}

inline uint32_t FontU32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

class FontBytes {
public:
    virtual ~FontBytes() = default;
    virtual uint64_t Size() const = 0;
    // Reads n bytes at offset; false when they are not all there.
    virtual bool Read(uint64_t offset, size_t n, uint8_t* out) = 0;
};

class FontFileBytes : public FontBytes {
public:
    explicit FontFileBytes(const char* path);
    ~FontFileBytes() override;
    FontFileBytes(const FontFileBytes&) = delete;
    FontFileBytes& operator=(const FontFileBytes&) = delete;
    bool IsOpen() const { return file_ != nullptr; }
    uint64_t Size() const override { return size_; }
    bool Read(uint64_t offset, size_t n, uint8_t* out) override;

private:
    std::FILE* file_ = nullptr;
    uint64_t size_ = 0;
};

class FontMemoryBytes : public FontBytes {
public:
    FontMemoryBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint64_t Size() const override { return size_; }
    bool Read(uint64_t offset, size_t n, uint8_t* out) override;

private:
    const uint8_t* data_;
    size_t size_;
};

bool ReadTrueTypeNames(FontBytes& bytes, std::string* family, unsigned* macStyle, std::string* error);
