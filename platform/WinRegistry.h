// The registry, kept in a GLib key file: RegCreateKeyExA, RegOpenKeyExA, RegSetValueExA,
// RegQueryValueExA and RegCloseKey with the Windows names, arguments and result codes.
//
// Contract:
// - Storage: RegistryFilePath(), i.e. $XDG_CONFIG_HOME/orvex/registry.ini ($HOME/.config/orvex/... when
//   XDG_CONFIG_HOME is unset or not absolute), looked up again on every call. Each key is a group named by
//   its full path ("HKEY_CURRENT_USER\Software\Orvex\Recent"), each value one line
//   `name=hex(TYPE):BYTES` with the REG_ type in decimal and the bytes in hexadecimal, so a value keeps its
//   exact bytes and its type (a REG_SZ value is never taken for REG_BINARY). Bytes of names that a key file
//   cannot carry are written %XX; the unnamed default value is "@".
// - Key and value names are found without regard to ASCII case, as on Windows; a created name keeps the
//   case it was first given.
// - Every call reads the file and every change rewrites it at once (atomically, through a temporary
//   file), so there is nothing to flush and another process sees changes when the call returns. A file
//   that cannot be parsed is never overwritten: changes then fail with ERROR_BADDB.
// - The functions return their Win32 code (ERROR_SUCCESS on success) and do not set the last error.
//   Missing keys and values give ERROR_FILE_NOT_FOUND; RegQueryValueExA with a buffer too small gives
//   ERROR_MORE_DATA and the needed size.
// - Keys mounted with a read-only provider (platform/RegistryProvider.h) are answered by it and never
//   touch the file: the installed fonts' list is such a key.
// - An HKEY from RegCreateKeyExA or RegOpenKeyExA is closed with RegCloseKey; the predefined roots need
//   no closing.
#pragma once

#include <string>

#include "platform/WinTypes.h"

class RegistryKey;
typedef RegistryKey* HKEY;
typedef HKEY* PHKEY;
typedef DWORD REGSAM;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(uintptr_t(0x80000000));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(uintptr_t(0x80000001));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(uintptr_t(0x80000002));
inline HKEY const HKEY_USERS = reinterpret_cast<HKEY>(uintptr_t(0x80000003));

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

// Access rights.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_READ = 0x00020019;
constexpr REGSAM KEY_WRITE = 0x00020006;
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

// RegCreateKeyExA options and dispositions.
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

struct SECURITY_ATTRIBUTES;

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR className, DWORD options, REGSAM access,
                     SECURITY_ATTRIBUTES* security, PHKEY result, LPDWORD disposition);
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// With data null, only *size (and *type) are filled in.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
// The value at index (0, 1, ...): its name (nameSize counts the buffer with the terminator in, and the
// name without it on return), type and data; ERROR_NO_MORE_ITEMS past the last, ERROR_MORE_DATA when the
// name or the data does not fit. Value names of the registry file come back as stored (%XX for bytes a
// key file cannot carry).
LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type,
                   LPBYTE data, LPDWORD dataSize);
// Removes a value; ERROR_FILE_NOT_FOUND when the key has none of that name.
LONG RegDeleteValueA(HKEY key, LPCSTR valueName);
LONG RegCloseKey(HKEY key);

std::string RegistryFilePath();
