// Scratch files for tests and fuzz targets: the temporary base folder, a fresh folder per test, keeping
// the current directory, and whole files read and written as bytes.
//
// Contract:
// - Header-only and free of GoogleTest, so that every test folder and the fuzz targets share it.
// - TestTempBase() is $TMPDIR when set and not empty, else /tmp.
// - TempFolder makes a new folder with mkdtemp there (std::runtime_error when it cannot) and removes it,
//   with everything in it, when it goes. Write puts bytes into a file of the folder and throws when the
//   file cannot be written.
// - ScopedCurrentDir keeps the current directory and restores it at scope end; given a folder, it also
//   changes into it (std::runtime_error when it cannot). Declare it after the TempFolder it enters, so it
//   leaves the folder before the folder is removed.
// - ReadWholeFile gives "" for a file that cannot be read; WriteWholeFile throws like Write.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

inline std::string TestTempBase() {
    const char* base = std::getenv("TMPDIR");
    return base && *base ? base : "/tmp";
}

inline void WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

inline void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = TestTempBase() + "/orvex-test-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed under " + TestTempBase());
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    void Write(const std::string& name, const std::string& bytes) const { WriteWholeFile(File(name), bytes); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        WriteWholeFile(File(name), bytes);
    }

private:
    std::string path_;
};

class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const std::string& enter = "") : previous_(std::filesystem::current_path()) {
        if (!enter.empty() && chdir(enter.c_str()) != 0)
            throw std::runtime_error("cannot change into " + enter);
    }
    ~ScopedCurrentDir() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

    const std::filesystem::path& Previous() const { return previous_; }

private:
    std::filesystem::path previous_;
};
