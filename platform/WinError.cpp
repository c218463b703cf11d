#include "platform/WinError.h"

#include <cerrno>

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;
thread_local std::string lastMessage; // empty: the last error has no words of its own

// One row of the table. The first match wins, so a second row for the same errno value would have
// no effect.
struct ErrnoMapping {
    int errnoValue;
    DWORD code;
};

// The Win32 code a Windows program would have seen for the same failure. Several errno values share a
// code where Windows does not tell them apart (a directory opened as a file is "access denied" there).
constexpr ErrnoMapping errnoMappings[] = {
    {0, ERROR_SUCCESS},
    {EPERM, ERROR_ACCESS_DENIED},
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {EINTR, ERROR_OPERATION_ABORTED},
    {EIO, ERROR_IO_DEVICE},
    {ENXIO, ERROR_DEV_NOT_EXIST},
    {E2BIG, ERROR_BAD_ENVIRONMENT},
    {ENOEXEC, ERROR_BAD_FORMAT},
    {EBADF, ERROR_INVALID_HANDLE},
    {ECHILD, ERROR_WAIT_NO_CHILDREN},
    {EAGAIN, ERROR_RETRY},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EACCES, ERROR_ACCESS_DENIED},
    {EFAULT, ERROR_NOACCESS},
    {EBUSY, ERROR_BUSY},
    {EEXIST, ERROR_FILE_EXISTS},
    {EXDEV, ERROR_NOT_SAME_DEVICE},
    {ENODEV, ERROR_DEV_NOT_EXIST},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ETXTBSY, ERROR_SHARING_VIOLATION},
    {EFBIG, ERROR_DISK_FULL},
    {ENOSPC, ERROR_DISK_FULL},
    {ESPIPE, ERROR_SEEK_ON_DEVICE},
    {EROFS, ERROR_WRITE_PROTECT},
    {EPIPE, ERROR_BROKEN_PIPE},
    {EDEADLK, ERROR_POSSIBLE_DEADLOCK},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ENOLCK, ERROR_LOCK_FAILED},
    {ENOSYS, ERROR_NOT_SUPPORTED},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {ELOOP, ERROR_PATH_NOT_FOUND},
    {EOPNOTSUPP, ERROR_NOT_SUPPORTED},
    {ETIMEDOUT, ERROR_TIMEOUT},
    {EDQUOT, ERROR_DISK_FULL},
};

} // namespace

void SetLastError(DWORD code) {
    lastError = code;
    lastMessage.clear();
}

void SetLastErrorWithMessage(DWORD code, std::string message) {
    lastError = code;
    lastMessage = std::move(message);
}

const char* LastErrorMessage() {
    return lastMessage.empty() ? nullptr : lastMessage.c_str();
}

// Reading does not reset the code, so it tells something only right after a call that reported
// failure.
DWORD GetLastError() {
    return lastError;
}

// ENOSPC gives ERROR_DISK_FULL, for example. A value without a row gives ERROR_GEN_FAILURE, so an
// unknown failure does not pass for success.
DWORD Win32ErrorFromErrno(int errnoValue) {
    for (const ErrnoMapping& m : errnoMappings)
        if (m.errnoValue == errnoValue)
            return m.code;
    return ERROR_GEN_FAILURE;
}

DWORD SetLastErrorFromErrno(int errnoValue) {
    DWORD code = Win32ErrorFromErrno(errnoValue);
    SetLastError(code);
    return code;
}
