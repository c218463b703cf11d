// Win32 files over POSIX descriptors: CreateFileA and ReadFile (CloseHandle is in platform/WinBase.h).
//
// Contract:
// - A file handle owns one descriptor (opened close-on-exec); CloseHandle closes it.
// - Names are passed to open(2) as they are: turning a report's '\\' into '/' and matching case belongs
//   to the file-name resolution of the caller, not here.
// - POSIX has no share modes; the share argument is accepted and ignored, so other programs can always
//   read what we write (what the log and trace files need).
// - Failures return INVALID_HANDLE_VALUE / FALSE and set the last error from the failed call's errno
//   (a missing folder gives ERROR_PATH_NOT_FOUND, a missing file in an existing folder
//   ERROR_FILE_NOT_FOUND, a folder opened as a file ERROR_ACCESS_DENIED). Like Windows, CREATE_ALWAYS and
//   OPEN_ALWAYS that find the file existing succeed with the last error ERROR_ALREADY_EXISTS, and
//   ERROR_SUCCESS otherwise.
#pragma once

#include "platform/WinBase.h"
#include "platform/WinTypes.h"

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;

constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD FILE_SHARE_WRITE = 0x00000002;

// Creation dispositions.
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;

struct SECURITY_ATTRIBUTES;
struct OVERLAPPED;

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
// Reads up to toRead bytes (fewer only at the end of the file); overlapped I/O is not supported.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, OVERLAPPED* overlapped);
