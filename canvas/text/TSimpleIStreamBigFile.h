// TSimpleIStreamBigFile: the byte stream the RTF reader reads a file through, over a TWinFile.
//
// Contract:
// - The file is not owned; it must stay open (or closed) as it is for the stream's life. Ok() is true
//   while the file is open; a closed file reads as empty.
// - One byte of look-ahead: Peek reads a byte and holds it (or holds the end, -1), Get and Read hand a
//   held byte out first. Get after a held end gives -1 and forgets it, so a Get after that reads the file
//   again (which is at its end).
// - The file is read in blocks of BlockSize bytes into an owned buffer, so reading an RTF file byte by
//   byte costs one ReadFile per block, not one per byte; what the stream hands out is exactly the file's
//   bytes in order.
#pragma once

#include "core/TSimpleStream.h"

#include <cstdint>
#include <memory>

class TWinFile;

class TSimpleIStreamBigFile : public TSimpleIStream {
public:
    static constexpr int BlockSize = 64 * 1024;
    static constexpr int32_t NothingHeld = 300;

    explicit TSimpleIStreamBigFile(TWinFile* file);

    int Read(void* buffer, int n) override;
    int Get() override;
    int Peek() override;
    bool Ok() const override;

private:
    // The next byte of the file, or -1 at its end or when it cannot be read.
    int NextByte();

    TWinFile* file_;
    int32_t held_ = NothingHeld;
    std::unique_ptr<uint8_t[]> block_;
    int32_t blockLength_ = 0;
    int32_t blockPos_ = 0;
};
