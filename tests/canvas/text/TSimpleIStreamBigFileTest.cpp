// The large-file stream: the held look-ahead byte and block reads that hand out the file's bytes in order.
#include "canvas/text/TSimpleIStreamBigFile.h"

#include "core/TWinFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads small and large files through a TSimpleIStreamBigFile set on a TWinFile. Peek, Get and
// Read share one position: Peek fetches a byte without using it up, and the next Get or Read must
// hand out that byte first. At the end Peek and Get give -1 and Read gives 0.
constexpr int32_t ReadMode = TWinFile::ModeOpenExisting | TWinFile::ModeRead | TWinFile::ModeShareRead;

TEST(TSimpleIStreamBigFile, PeekGetAndRead) {
    TempFolder folder;
    folder.Write("a.rtf", "abcdef");
    const std::string path = folder.File("a.rtf");
    TWinFile file;
    file.Open(path.c_str(), ReadMode);
    TSimpleIStreamBigFile in(&file);
    EXPECT_TRUE(in.Ok());
    EXPECT_EQ(in.Peek(), 'a');
    EXPECT_EQ(in.Peek(), 'a');
    EXPECT_EQ(in.Get(), 'a');
    EXPECT_EQ(in.Peek(), 'b');
    char buf[8] = {};
    EXPECT_EQ(in.Read(buf, 3), 3); // the held byte first
    EXPECT_EQ(std::string(buf, 3), "bcd");
    EXPECT_EQ(in.Read(buf, 8), 2);
    EXPECT_EQ(std::string(buf, 2), "ef");
    EXPECT_EQ(in.Peek(), -1);
    EXPECT_EQ(in.Read(buf, 8), 0); // the end is held
    EXPECT_EQ(in.Get(), -1);
    EXPECT_EQ(in.Get(), -1);
}

TEST(TSimpleIStreamBigFile, AcrossBlockBoundaries) {
    std::string bytes;
    // Two full blocks and 17 bytes more. Adding i / 251 makes the pattern drift, so that swapped
    // or repeated blocks do not compare equal by chance.
    for (int i = 0; i < TSimpleIStreamBigFile::BlockSize * 2 + 17; ++i)
        bytes.push_back(char(i * 7 + i / 251));
    TempFolder folder;
    folder.Write("big.rtf", bytes);
    const std::string path = folder.File("big.rtf");
    TWinFile file;
    file.Open(path.c_str(), ReadMode);
    TSimpleIStreamBigFile in(&file);
    std::string got;
    char buf[1000];
    for (bool useRead = false;; useRead = !useRead) {
        if (useRead) {
            const int n = in.Read(buf, int(sizeof buf));
            got.append(buf, size_t(n));
            if (n == 0)
                break;
        } else {
            // Bytes above 0x7F must come out as positive numbers, because a negative one ends the
            // loop.
            const int c = in.Get();
            if (c < 0)
                break;
            got.push_back(char(c));
        }
    }
    EXPECT_EQ(got, bytes);
}

TEST(TSimpleIStreamBigFile, ClosedFileReadsAsEmpty) {
    TWinFile file;
    // The open fails, yet the stream is still built on the file object and must act like an empty
    // file.
    file.Open("/nonexistent/folder/x.rtf", ReadMode);
    TSimpleIStreamBigFile in(&file);
    EXPECT_FALSE(in.Ok());
    EXPECT_EQ(in.Peek(), -1);
    EXPECT_EQ(in.Get(), -1);
}

} // namespace
