/*
 * Runs the Win32 file calls on real files in a temporary folder and checks both their results and
 * the code left for GetLastError. Handles come from CreateFileA, go through ReadFile and end in
 * CloseHandle; a failed open gives INVALID_HANDLE_VALUE rather than null. The tests cover reading
 * to the end, open dispositions, FIFOs and handles used after closing.
 */
#include "platform/WinFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "platform/WinError.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(WinFile, ReadFileReadsUpToTheEnd) {
    TempFolder dir;
    WriteWholeFile(dir.File("a.txt"), "hello");
    HANDLE h = CreateFileA(dir.File("a.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char buf[16] = {};
    // Starts at a count that no read here can give, so the number must come from ReadFile.
    DWORD n = 99;
    // The position moves on with each read: 3 of the 5 bytes, then the other 2, then none.
    ASSERT_TRUE(ReadFile(h, buf, 3, &n, nullptr));
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(std::string(buf, 3), "hel");
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 2u); // only what is left
    EXPECT_EQ(std::string(buf, 2), "lo");
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 0u); // end of file is not an error
    EXPECT_TRUE(CloseHandle(h));
}

TEST(WinFile, FailedOpensSetTheWindowsCodes) {
    TempFolder dir;
    WriteWholeFile(dir.File("exists"), "x");
    // A missing file and a missing folder both give ENOENT from a POSIX open, yet two codes are
    // expected here, so errno alone cannot decide.
    struct Case {
        std::string name;
        DWORD disposition;
        DWORD error;
    } cases[] = {
        {dir.File("missing"), OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {dir.File("no/such/folder/file"), OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {dir.File("no/file"), CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {dir.Path(), OPEN_EXISTING, ERROR_ACCESS_DENIED}, // a folder is not a file
        {dir.File("exists"), CREATE_NEW, ERROR_FILE_EXISTS},
        {dir.File("exists"), 0, ERROR_INVALID_PARAMETER}, // no such disposition
        {"", OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // Cleared so that a code left by the previous case cannot pass for this one's.
        SetLastError(ERROR_SUCCESS);
        HANDLE h = CreateFileA(c.name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(h, INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
}

TEST(WinFile, DispositionsCreateTruncateOrKeep) {
    TempFolder dir;
    std::string name = dir.File("f");
    auto open = [&](DWORD disposition) {
        HANDLE h =
            CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Read before CloseHandle, which could change it. The code matters on success too, as it
        // tells a created file from one that was there.
        DWORD error = GetLastError();
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        return std::pair(h != INVALID_HANDLE_VALUE, error);
    };
    EXPECT_EQ(open(OPEN_ALWAYS), std::pair(true, ERROR_SUCCESS)); // created
    WriteWholeFile(name, "data");
    EXPECT_EQ(open(OPEN_ALWAYS), std::pair(true, ERROR_ALREADY_EXISTS));
    EXPECT_EQ(ReadWholeFile(name), "data"); // kept
    EXPECT_EQ(open(CREATE_ALWAYS), std::pair(true, ERROR_ALREADY_EXISTS));
    EXPECT_EQ(ReadWholeFile(name), ""); // truncated
    WriteWholeFile(name, "data");
    // Only the success is compared here, not the last error.
    EXPECT_EQ(open(TRUNCATE_EXISTING).first, true);
    EXPECT_EQ(ReadWholeFile(name), "");
}

// A report may name a FIFO; without anyone at its other end, opening it must not wait for one.
TEST(WinFile, FifoWithoutPartnerNeverBlocks) {
    TempFolder dir;
    std::string name = dir.File("fifo");
    ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
    // A non-blocking open for reading succeeds without a writer, while one for writing fails with
    // ENXIO.
    HANDLE h = CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char buf[4];
    DWORD n = 99;
    EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 0u); // no writer: the end at once
    // The reader must be closed first, or the open for writing would find a partner and succeed.
    CloseHandle(h);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_DEV_NOT_EXIST); // no reader
}

TEST(WinFile, StaleHandlesFailCleanly) {
    TempFolder dir;
    WriteWholeFile(dir.File("a"), "x");
    HANDLE h = CreateFileA(dir.File("a").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(h));
    char c;
    DWORD n = 7;
    // h keeps its old value, and no other handle is opened in between that could take it over. A
    // failed read still sets the count to 0.
    EXPECT_FALSE(ReadFile(h, &c, 1, &n, nullptr));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(h)); // closing twice
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(CloseHandle(nullptr));
}

} // namespace
