/*
 * Reads a font's family name and style bits through a FontBytes, whose Read refuses a range that
 * does not lie wholly in the data. ReadTrueTypeNames finds the "name" and "head" tables in the
 * directory, takes the style, then scans the name records, keeping Macintosh and Windows names
 * apart until the end. A range that cannot be read gives false and a text, whereas a missing table
 * just leaves its result empty or 0.
 */
#include "canvas/text/TrueTypeNames.h"

#include <climits>
#include <cstring>
#include <vector>

#include "platform/Cp1252.h"

FontFileBytes::FontFileBytes(const char* path) : file_(std::fopen(path, "rb")) {
    if (!file_)
        return;
    if (std::fseek(file_, 0, SEEK_END) == 0) {
        long end = std::ftell(file_);
        // The size is measured once, here. If seeking or telling fails it stays 0, and every read
        // of at least one byte is then refused.
        size_ = end > 0 ? uint64_t(end) : 0;
    }
}

FontFileBytes::~FontFileBytes() {
    if (file_)
        std::fclose(file_);
}

bool FontFileBytes::Read(uint64_t offset, size_t n, uint8_t* out) {
    // Testing offset first keeps size_ - offset from wrapping: with 100 bytes, 8 bytes at 96 fail
    // because only 4 remain. The LONG_MAX limit is there because fseek takes a long.
    if (!file_ || offset > size_ || n > size_ - offset || offset > uint64_t(LONG_MAX))
        return false;
    return std::fseek(file_, long(offset), SEEK_SET) == 0 && std::fread(out, 1, n, file_) == n;
}

bool FontMemoryBytes::Read(uint64_t offset, size_t n, uint8_t* out) {
    if (offset > size_ || n > size_ - offset)
        return false;
    // memcpy must not be given null pointers even for zero bytes, so an empty read skips it.
    if (n > 0)
        std::memcpy(out, data_ + offset, n);
    return true;
}

namespace {

// The Windows-1252 byte of a code point; '?' when the code page has none.
char Cp1252Byte(uint32_t c) {
    // Outside 0x80 to 0x9F, Windows-1252 and Unicode agree. The loop below searches those 32 bytes
    // backwards, so U+20AC gives 0x80.
    if (c < 0x80 || (c >= 0xA0 && c < 0x100))
        return char(c);
    for (int b = 0x80; b < 0xA0; ++b)
        if (Cp1252ToUnicode(uint8_t(b)) == c)
            return char(b);
    return '?';
}

bool Fail(std::string* error, const char* text) {
    *error = text;
    return false;
}

constexpr size_t MaxFamily = 127;

} // namespace

bool ReadTrueTypeNames(FontBytes& bytes, std::string* family, unsigned* macStyle, std::string* error) {
    family->clear();
    *macStyle = 0;
    uint8_t header[12];
    if (!bytes.Read(0, sizeof header, header))
        return Fail(error, "truncated file header");
    unsigned tables = FontU16(header + 4);
    uint64_t nameOffset = 0, headOffset = 0;
    bool hasName = false, hasHead = false;
    for (unsigned i = 0; i < tables; ++i) {
        uint8_t record[16];
        if (!bytes.Read(12 + uint64_t(i) * 16, sizeof record, record))
            return Fail(error, "truncated table directory");
        // When a tag is listed twice, the last record wins.
        if (std::memcmp(record, "name", 4) == 0) {
            nameOffset = FontU32(record + 8);
            hasName = true;
        } else if (std::memcmp(record, "head", 4) == 0) {
            headOffset = FontU32(record + 8);
            hasHead = true;
        }
    }
    if (hasHead) {
        uint8_t style[2];
        if (!bytes.Read(headOffset + 44, sizeof style, style))
            return Fail(error, "head table past the end of the file");
        *macStyle = FontU16(style);
    }
    if (!hasName)
        return true;
    uint8_t nameHeader[6];
    if (!bytes.Read(nameOffset, sizeof nameHeader, nameHeader))
        return Fail(error, "name table past the end of the file");
    unsigned count = FontU16(nameHeader + 2);
    uint64_t strings = nameOffset + FontU16(nameHeader + 4);
    std::string mac, windows;
    bool haveMac = false, haveWindows = false;
    for (unsigned i = 0; i < count; ++i) {
        uint8_t record[12];
        if (!bytes.Read(nameOffset + 6 + uint64_t(i) * 12, sizeof record, record))
            return Fail(error, "truncated name records");
        unsigned platform = FontU16(record), encoding = FontU16(record + 2), nameId = FontU16(record + 6);
        unsigned length = FontU16(record + 8);
        uint64_t offset = strings + FontU16(record + 10);
        bool isMac = platform == 1 && encoding == 0 && nameId == 1;
        bool isWindows = platform == 3 && (encoding == 1 || encoding == 0) && nameId == 1;
        if (!isMac && !isWindows)
            continue;
        // A 16-bit length keeps this buffer under 64 KB, whatever a damaged record claims.
        std::vector<uint8_t> text(length);
        if (!bytes.Read(offset, length, text.data()))
            return Fail(error, "name string past the end of the file");
        if (isMac) {
            mac.assign(text.begin(), text.begin() + long(std::min<size_t>(length, MaxFamily)));
            haveMac = true;
        } else {
            windows.clear();
            // Takes two bytes per character, so a stray odd byte at the end is ignored. The limit
            // counts converted characters: 10 bytes of UTF-16 make the 5 of "Arial".
            for (size_t k = 0; k + 1 < text.size() && windows.size() < MaxFamily; k += 2) {
                uint32_t c = FontU16(text.data() + k);
                if (c >= 0xD800 && c < 0xE000)
                    c = '?'; // a surrogate: no Windows-1252 character either way
                windows += Cp1252Byte(c);
            }
            haveWindows = true;
        }
    }
    // The flag decides, not the text: a Macintosh record with an empty string still beats a
    // Windows name.
    if (haveMac)
        *family = mac;
    else if (haveWindows)
        *family = windows;
    return true;
}
