// The basic Windows data types, with their Windows sizes on every Linux target.
//
// Contract:
// - Code written against the Windows API uses these names; the sizes are those of 32-bit Windows
//   (LONG and DWORD are 32 bits even where the C long is 64), because structures built from them are
//   hashed and compared byte-wise.
// - HANDLE is an opaque pointer to one of our own objects; INVALID_HANDLE_VALUE is all bits set.
// - TRUE and FALSE are macros guarded with #ifndef so they coexist with GLib, which defines the same.
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int32_t INT;
typedef uint32_t UINT;
typedef int32_t BOOL;
typedef char CHAR;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;

typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* PLONG;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char16_t WCHAR; // UTF-16, as on Windows
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef intptr_t LPARAM;
typedef uintptr_t WPARAM;

typedef void* HANDLE;
typedef HANDLE* PHANDLE;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~uintptr_t(0));

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// A 64-bit value that 32-bit code also reads as two halves (little-endian: low half first).
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};
static_assert(sizeof(LARGE_INTEGER) == 8);

struct POINT {
    LONG x;
    LONG y;
};
static_assert(sizeof(POINT) == 8);

// Windows owned by the window layer; nothing creates one yet, so every HWND passed in is null.
class PlatformWindow;
typedef PlatformWindow* HWND;
