/*
 * Wraps one Win32 file handle; INVALID_HANDLE_VALUE alone marks the closed state, which Read and
 * Close test before touching the handle.
 */
#include "core/TWinFile.h"

#include "platform/WinFile.h"

TWinFile::~TWinFile() {
    Close();
}

void TWinFile::Open(const char* name, int32_t mode) {
    Close();
    // The low byte goes to CreateFileA unchanged: mode 0x203 gives disposition 3 with read access.
    DWORD disposition = DWORD(mode & 0xFF);
    DWORD access = 0;
    if (mode & ModeWrite)
        access |= GENERIC_WRITE;
    if (mode & ModeRead)
        access |= GENERIC_READ;
    if (access == 0)
        access = GENERIC_READ | GENERIC_WRITE;
    DWORD share = (mode & ModeShareRead) ? FILE_SHARE_READ : 0;
    name_ = TStr(name);
    handle_ = CreateFileA(name, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool TWinFile::IsOpen() const {
    return handle_ != INVALID_HANDLE_VALUE;
}

int32_t TWinFile::Read(void* buffer, int32_t n) {
    if (!IsOpen() || n <= 0)
        return 0;
    DWORD read = 0;
    ReadFile(handle_, buffer, DWORD(n), &read, nullptr);
    return int32_t(read);
}

void TWinFile::Close() {
    // After a failed Open this returns early, so the name survives until the next Open.
    if (!IsOpen())
        return;
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    name_ = TStr();
}
