// Helpers shared by the report-author tests: a scratch folder, whole-file reading and writing, and
// reading the bytes of a file as the format lays them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A new empty folder, removed with everything in it when the object goes.
class TScratchDir {
public:
    TScratchDir();
    ~TScratchDir();
    TScratchDir(const TScratchDir&) = delete;
    TScratchDir& operator=(const TScratchDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// The entries of a folder, "." and ".." aside.
int FilesIn(const std::string& folder);
// The little-endian uint32 at byte `at`.
uint32_t U32(const std::string& bytes, size_t at);
