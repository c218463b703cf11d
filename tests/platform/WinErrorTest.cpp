/*
 * Checks the translation of errno values to Win32 error codes and the store behind GetLastError. A
 * table runs through the bare mapping, then the setting variant must both return and store the
 * code, and finally two threads must not see each other's.
 */
#include "platform/WinError.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(WinError, ErrnoMapsToTheCodeWindowsWouldGive) {
    struct Case {
        int errnoValue;
        DWORD code;
    } cases[] = {
        {0, ERROR_SUCCESS},
        {ENOENT, ERROR_FILE_NOT_FOUND},
        {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EACCES, ERROR_ACCESS_DENIED},
        {EPERM, ERROR_ACCESS_DENIED},
        {EISDIR, ERROR_ACCESS_DENIED}, // a folder opened as a file
        {EEXIST, ERROR_FILE_EXISTS},
        {EBADF, ERROR_INVALID_HANDLE},
        {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {EINVAL, ERROR_INVALID_PARAMETER},
        {ENOSPC, ERROR_DISK_FULL},
        {EROFS, ERROR_WRITE_PROTECT},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
        {EPIPE, ERROR_BROKEN_PIPE},
        {EHOSTDOWN, ERROR_GEN_FAILURE}, // no closer Win32 meaning
    };
    // Several errno values share one code, so a failure message names the errno.
    for (const Case& c : cases)
        EXPECT_EQ(Win32ErrorFromErrno(c.errnoValue), c.code) << "errno " << c.errnoValue;
}

TEST(WinError, SetLastErrorFromErrnoSetsAndReturnsTheCode) {
    EXPECT_EQ(SetLastErrorFromErrno(ENOENT), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(WinError, LastErrorBelongsToTheCallingThread) {
    SetLastError(ERROR_ACCESS_DENIED);
    // Starts at a value other than ERROR_SUCCESS, so the check below proves that the thread wrote
    // it.
    DWORD seenByOther = 12345;
    std::thread other([&] {
        seenByOther = GetLastError();
        SetLastError(ERROR_DISK_FULL);
    });
    // After the join the other thread has surely set ERROR_DISK_FULL, which must not show here.
    other.join();
    EXPECT_EQ(seenByOther, ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

} // namespace
