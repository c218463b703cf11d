// Test helpers for code that reads files: a scratch folder removed with the test, little-endian byte
// builders for hand-made records, and a container writer for hand-made segments.
#pragma once

#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/blockstream.h"

// A folder under $TMPDIR (or /tmp), removed with everything in it when the object goes.
class TestDir {
public:
    TestDir() {
        const char* base = getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/orvex-core-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = buf.data();
    }
    ~TestDir() {
        nftw(
            path_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); },
            16, FTW_DEPTH | FTW_PHYS);
    }
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        FILE* f = fopen(File(name).c_str(), "wb");
        if (!f)
            throw std::runtime_error("cannot write " + name);
        if (!bytes.empty())
            fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    void Write(const std::string& name, const std::string& text) const {
        Write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

private:
    std::string path_;
};

// Little-endian record bytes, built field by field.
struct LeBytes {
    std::vector<uint8_t> v;
    LeBytes& U32(uint32_t x) {
        for (int i = 0; i < 4; ++i)
            v.push_back(static_cast<uint8_t>(x >> (8 * i)));
        return *this;
    }
    LeBytes& Text(const std::string& s) {
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    LeBytes& Fill(size_t n, uint8_t b) {
        v.insert(v.end(), n, b);
        return *this;
    }
};

// Writes a container: every payload of `segments` into a new segment of its own, in order, then the
// payload that `last` builds from their block numbers into one more segment. Returns that segment.
inline int32_t WriteContainer(const std::string& path, const std::vector<std::vector<uint8_t>>& segments,
                              const std::function<std::vector<uint8_t>(const std::vector<int32_t>&)>& last) {
    blockstream bs;
    if (bs.Open(path.c_str(), false) != 0)
        throw std::runtime_error("cannot create " + path);
    std::vector<int32_t> blocks;
    for (const auto& s : segments) {
        blocks.push_back(bs.StartSegment());
        if (!s.empty())
            bs.Output().Write(s.data(), static_cast<int>(s.size()));
    }
    int32_t dir = bs.StartSegment();
    std::vector<uint8_t> payload = last(blocks);
    if (!payload.empty())
        bs.Output().Write(payload.data(), static_cast<int>(payload.size()));
    bs.Close();
    return dir;
}
