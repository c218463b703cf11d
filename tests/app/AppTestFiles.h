// Test helpers for the application's files: a scratch folder removed with the test, optionally made the
// current directory for the test's duration, and whole-file reading.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/TempFolder.h"

class ScratchDir {
public:
    explicit ScratchDir(bool makeCurrent = false) {
        if (makeCurrent) {
            previous_ = std::filesystem::current_path();
            std::filesystem::current_path(folder_.Path());
        }
    }
    // Leaves the folder before the folder member removes it.
    ~ScratchDir() {
        std::error_code ignored;
        if (!previous_.empty())
            std::filesystem::current_path(previous_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return folder_.Path(); }
    std::string File(const std::string& name) const { return folder_.File(name); }

private:
    TempFolder folder_;
    std::filesystem::path previous_;
};

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
