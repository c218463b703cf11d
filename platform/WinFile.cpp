/*
 * Opens and reads POSIX files behind Win32 handles. CreateFileA turns the access bits and the
 * disposition into open flags, refuses folders, and registers a FileObject that owns the
 * descriptor; ReadFile finds that object again through its handle and loops over read(2). Failures
 * reach the caller through the last error, where a missing file is told apart from a missing
 * folder by a second look at the path.
 */
#include "platform/WinFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/KernelObject.h"
#include "platform/RegularFile.h"
#include "platform/WinError.h"

namespace {

// The destructor closes the descriptor, so nothing else may close it once an object holds it.
class FileObject : public KernelObject {
public:
    explicit FileObject(int fd) : fd_(fd) {}
    ~FileObject() override { close(fd_); }
    int Descriptor() const { return fd_; }

private:
    int fd_;
};

// ENOENT means a missing file on Windows only when its folder exists; otherwise the path is wrong.
DWORD MissingFileError(const char* name) {
    std::string folder(name);
    std::string::size_type slash = folder.find_last_of('/');
    if (slash == std::string::npos)
        return ERROR_FILE_NOT_FOUND;
    // "data/log.txt" is cut to "data"; in "/log.txt" the slash is at 0 and stays, since stat fails
    // on an empty path.
    folder.resize(slash == 0 ? 1 : slash);
    struct stat st {};
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                 : ERROR_PATH_NOT_FOUND;
}

// The error number comes in by value because the stat in MissingFileError can change errno.
void SetLastErrorOfOpen(int err, const char* name) {
    if (err == ENOENT)
        SetLastError(MissingFileError(name));
    else
        SetLastErrorFromErrno(err);
}

} // namespace

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD, SECURITY_ATTRIBUTES*, DWORD disposition, DWORD, HANDLE) {
    if (!name || !*name) {
        SetLastError(name ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    bool reads = access & GENERIC_READ;
    bool writes = access & GENERIC_WRITE;
    int flags = reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;

    // Opened non-blocking (OpenNonBlocking): a FIFO read without a writer ends at once, one written
    // without a reader fails (ERROR_DEV_NOT_EXIST), and neither waits for a partner.
    bool existed = false;
    int fd = -1;
    switch (disposition) {
    case CREATE_NEW:
        fd = OpenNonBlocking(name, flags | O_CREAT | O_EXCL);
        break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
        int keep = disposition == CREATE_ALWAYS ? O_TRUNC : 0;
        // With O_EXCL the first try succeeds only if it creates the file, so EEXIST shows that it
        // was already there; O_CREAT alone would not tell.
        fd = OpenNonBlocking(name, flags | O_CREAT | O_EXCL);
        if (fd < 0 && errno == EEXIST) {
            existed = true;
            fd = OpenNonBlocking(name, flags | keep);
        }
        break;
    }
    case OPEN_EXISTING:
        fd = OpenNonBlocking(name, flags);
        break;
    case TRUNCATE_EXISTING:
        if (!writes) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        fd = OpenNonBlocking(name, flags | O_TRUNC);
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (fd < 0) {
        SetLastErrorOfOpen(errno, name);
        return INVALID_HANDLE_VALUE;
    }
    // A read-only open of a folder succeeds on POSIX; CreateFile refuses folders.
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return RegisterHandle(new FileObject(fd));
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, OVERLAPPED* overlapped) {
    if (read)
        *read = 0;
    // The cast also gives null for a handle to another kind of kernel object.
    auto* object = dynamic_cast<FileObject*>(LookUpHandle(file));
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (overlapped || (!buffer && toRead > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD done = 0;
    // One read may return less than asked: 100 bytes can arrive as 60 and then 40, in two passes.
    // A return of 0 ends the loop early, and the call still succeeds with the smaller count.
    while (done < toRead) {
        ssize_t n = ::read(object->Descriptor(), static_cast<char*>(buffer) + done, toRead - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            SetLastErrorFromErrno(errno);
            if (read)
                *read = done;
            return FALSE;
        }
        if (n == 0)
            break;
        done += DWORD(n);
    }
    if (read)
        *read = done;
    return TRUE;
}
