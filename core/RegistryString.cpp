#include "core/RegistryString.h"

#include <cstring>

#include "platform/WinError.h"
#include "platform/WinRegistry.h"

bool WriteRegistryString(const char* subkey, const char* valueName, const TStr& text) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, &disposition) != ERROR_SUCCESS)
        return false;
    LONG rc = RegSetValueExA(key, valueName, 0, REG_BINARY, reinterpret_cast<const BYTE*>(text.c_str()),
                             DWORD(std::strlen(text.c_str())));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

TStr ReadRegistryString(const char* subkey, const char* valueName) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return TStr();
    TStr text;
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_BINARY && size <= DWORD(TStr::MaxStoredLength)) {
        char* buffer = text.GetBuffer(int(size));
        // The value can change between the two calls; then the size no longer fits and nothing is read.
        if (RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
                ERROR_SUCCESS &&
            type == REG_BINARY) {
            buffer[size] = 0;
        } else {
            text = TStr();
        }
    }
    RegCloseKey(key);
    return text;
}

bool DeleteRegistryString(const char* subkey, const char* valueName) {
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExA(HKEY_CURRENT_USER, subkey, 0, KEY_ALL_ACCESS, &key);
    if (rc == ERROR_FILE_NOT_FOUND)
        return true;
    if (rc != ERROR_SUCCESS)
        return false;
    rc = RegDeleteValueA(key, valueName);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}
