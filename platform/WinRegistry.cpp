#include "platform/WinRegistry.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <glib.h>
#include <memory>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "platform/AsciiCase.h"
#include "platform/KernelObject.h"
#include "platform/WinError.h"

class RegistryKey : public KernelObject {
public:
    RegistryKey(std::string path, REGSAM access) : path(std::move(path)), access(access) {}
    std::string path; // the group name: the root's name, then each subkey behind a backslash
    REGSAM access;
};

namespace {

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileDeleter>;

struct StrvDeleter {
    void operator()(gchar** v) const { g_strfreev(v); }
};
using StrvPtr = std::unique_ptr<gchar*, StrvDeleter>;

const char* RootName(HKEY key) {
    if (key == HKEY_CLASSES_ROOT)
        return "HKEY_CLASSES_ROOT";
    if (key == HKEY_CURRENT_USER)
        return "HKEY_CURRENT_USER";
    if (key == HKEY_LOCAL_MACHINE)
        return "HKEY_LOCAL_MACHINE";
    if (key == HKEY_USERS)
        return "HKEY_USERS";
    return nullptr;
}

// The path of an open key: a root's name or the path kept in an opened key.
bool KeyPath(HKEY key, std::string* path, REGSAM* access) {
    if (const char* root = RootName(key)) {
        *path = root;
        *access = KEY_ALL_ACCESS;
        return true;
    }
    auto* opened = dynamic_cast<RegistryKey*>(LookUpHandle(key));
    if (!opened)
        return false;
    *path = opened->path;
    *access = opened->access;
    return true;
}

// A name's bytes as a key file can carry them: printable ASCII stays, everything else (and the characters
// the format gives a meaning: brackets, '=', '#', '%', '@', blanks) becomes %XX. Backslashes are kept when
// they separate subkeys.
std::string Encode(const char* name, bool keepBackslash) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        unsigned char c = *p;
        bool plain = c > 0x20 && c < 0x7F && !std::strchr("[]=#%@;", c) && (c != '\\' || keepBackslash);
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string EncodeValueName(const char* name) {
    return name && *name ? Encode(name, false) : "@";
}

// Appends the subkey's parts to path; empty parts (doubled or trailing backslashes) are dropped.
std::string JoinPath(const std::string& base, const char* subKey) {
    std::string path = base;
    std::string part;
    for (const char* p = subKey ? subKey : "";; ++p) {
        if (*p == '\\' || *p == 0) {
            if (!part.empty())
                path += '\\' + Encode(part.c_str(), false);
            part.clear();
            if (*p == 0)
                break;
        } else {
            part += *p;
        }
    }
    return path;
}

std::string ConfigHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config";
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return std::string(pw->pw_dir) + "/.config";
    return "/tmp";
}

// The registry file as it is now; a missing file is an empty registry. False when it exists but cannot
// be read or parsed.
bool LoadRegistry(KeyFilePtr* file) {
    file->reset(g_key_file_new());
    GError* error = nullptr;
    std::string path = RegistryFilePath();
    if (g_key_file_load_from_file(file->get(), path.c_str(), G_KEY_FILE_KEEP_COMMENTS, &error))
        return true;
    bool missing = g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT);
    g_error_free(error);
    return missing;
}

LONG SaveRegistry(GKeyFile* file) {
    std::string path = RegistryFilePath();
    std::string folder = path.substr(0, path.find_last_of('/'));
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0)
        return errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_CANTWRITE;
    GError* error = nullptr;
    if (g_key_file_save_to_file(file, path.c_str(), &error))
        return ERROR_SUCCESS;
    LONG code = error->domain == G_FILE_ERROR && error->code == G_FILE_ERROR_ACCES ? ERROR_ACCESS_DENIED
                                                                                   : ERROR_CANTWRITE;
    g_error_free(error);
    return code;
}

// The stored group or key whose name equals name without regard to ASCII case, or "" when none.
std::string FindName(gchar** names, const std::string& name) {
    for (gchar** n = names; n && *n; ++n)
        if (AsciiCaseCompare(*n, name.c_str()) == 0)
            return *n;
    return {};
}

std::string FindGroup(GKeyFile* file, const std::string& path) {
    StrvPtr groups(g_key_file_get_groups(file, nullptr));
    return FindName(groups.get(), path);
}

std::string FindValue(GKeyFile* file, const std::string& group, const std::string& name) {
    StrvPtr keys(g_key_file_get_keys(file, group.c_str(), nullptr, nullptr));
    return FindName(keys.get(), name);
}

bool IsRootPath(const std::string& path) {
    return path.find('\\') == std::string::npos;
}

// A key file gains a group only with a key in it; the group stays when that key is removed.
void AddGroup(GKeyFile* file, const std::string& path) {
    g_key_file_set_value(file, path.c_str(), "@", "");
    g_key_file_remove_key(file, path.c_str(), "@", nullptr);
}

std::string FormatValue(DWORD type, const BYTE* data, DWORD size) {
    static const char hex[] = "0123456789abcdef";
    std::string text = "hex(" + std::to_string(type) + "):";
    text.reserve(text.size() + 2 * size_t(size));
    for (DWORD i = 0; i < size; ++i) {
        text += hex[data[i] >> 4];
        text += hex[data[i] & 15];
    }
    return text;
}

// Parses "hex(TYPE):BYTES"; false for anything else (a hand-edited or damaged line).
bool ParseValue(const char* text, DWORD* type, std::vector<BYTE>* bytes) {
    if (std::strncmp(text, "hex(", 4) != 0)
        return false;
    const char* p = text + 4;
    unsigned long long t = 0;
    const char* digits = p;
    while (*p >= '0' && *p <= '9' && p - digits < 10)
        t = t * 10 + unsigned(*p++ - '0');
    if (p == digits || t > 0xFFFFFFFFull || p[0] != ')' || p[1] != ':')
        return false;
    p += 2;
    size_t len = std::strlen(p);
    if (len % 2 != 0)
        return false;
    bytes->clear();
    bytes->reserve(len / 2);
    for (; *p; p += 2) {
        int hi = AsciiHexDigit(p[0]), lo = AsciiHexDigit(p[1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes->push_back(BYTE(hi << 4 | lo));
    }
    *type = DWORD(t);
    return true;
}

// The registry as it is now and the full path of subKey below key: the first steps of creating and of
// opening a key, which clear *result first so that a failure never leaves an old handle there.
LONG LoadWithSubKeyPath(HKEY key, LPCSTR subKey, PHKEY result, KeyFilePtr* file, std::string* path) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::string base;
    REGSAM access;
    if (!KeyPath(key, &base, &access))
        return ERROR_INVALID_HANDLE;
    *path = JoinPath(base, subKey);
    return LoadRegistry(file) ? ERROR_SUCCESS : ERROR_BADDB;
}

// The registry as it is now and the stored group of an open key that grants the needed access: the first
// steps of writing and of reading a value. A key removed since it was opened gives ERROR_KEY_DELETED.
LONG LoadKeyGroup(HKEY key, REGSAM needed, KeyFilePtr* file, std::string* group) {
    std::string path;
    REGSAM access;
    if (!KeyPath(key, &path, &access))
        return ERROR_INVALID_HANDLE;
    if ((access & needed) == 0)
        return ERROR_ACCESS_DENIED;
    if (!LoadRegistry(file))
        return ERROR_BADDB;
    *group = IsRootPath(path) ? path : FindGroup(file->get(), path);
    return group->empty() ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

} // namespace

std::string RegistryFilePath() {
    return ConfigHome() + "/orvex/registry.ini";
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, SECURITY_ATTRIBUTES*,
                     PHKEY result, LPDWORD disposition) {
    KeyFilePtr file;
    std::string path;
    if (LONG rc = LoadWithSubKeyPath(key, subKey, result, &file, &path); rc != ERROR_SUCCESS)
        return rc;
    DWORD how = REG_OPENED_EXISTING_KEY;
    if (!IsRootPath(path)) {
        std::string stored = FindGroup(file.get(), path);
        if (stored.empty()) {
            AddGroup(file.get(), path);
            if (LONG saved = SaveRegistry(file.get()); saved != ERROR_SUCCESS)
                return saved;
            how = REG_CREATED_NEW_KEY;
        } else {
            path = stored;
        }
    }
    if (disposition)
        *disposition = how;
    *result = static_cast<HKEY>(RegisterHandle(new RegistryKey(path, access)));
    return ERROR_SUCCESS;
}

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    KeyFilePtr file;
    std::string path;
    if (LONG rc = LoadWithSubKeyPath(key, subKey, result, &file, &path); rc != ERROR_SUCCESS)
        return rc;
    if (!IsRootPath(path)) {
        path = FindGroup(file.get(), path);
        if (path.empty())
            return ERROR_FILE_NOT_FOUND;
    }
    *result = static_cast<HKEY>(RegisterHandle(new RegistryKey(path, access)));
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    if (!data && size > 0)
        return ERROR_NOACCESS;
    KeyFilePtr file;
    std::string group;
    if (LONG rc = LoadKeyGroup(key, KEY_SET_VALUE, &file, &group); rc != ERROR_SUCCESS)
        return rc;
    std::string name = EncodeValueName(valueName);
    std::string stored = FindValue(file.get(), group, name);
    g_key_file_set_value(file.get(), group.c_str(), stored.empty() ? name.c_str() : stored.c_str(),
                         FormatValue(type, data, size).c_str());
    return SaveRegistry(file.get());
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    KeyFilePtr file;
    std::string group;
    if (LONG rc = LoadKeyGroup(key, KEY_QUERY_VALUE, &file, &group); rc != ERROR_SUCCESS)
        return rc;
    std::string stored = FindValue(file.get(), group, EncodeValueName(valueName));
    if (stored.empty())
        return ERROR_FILE_NOT_FOUND;
    gchar* text = g_key_file_get_value(file.get(), group.c_str(), stored.c_str(), nullptr);
    DWORD valueType = REG_NONE;
    std::vector<BYTE> bytes;
    bool parsed = text && ParseValue(text, &valueType, &bytes);
    g_free(text);
    if (!parsed || bytes.size() > 0xFFFFFFFFu)
        return ERROR_BADDB;
    if (type)
        *type = valueType;
    if (!size)
        return ERROR_SUCCESS;
    DWORD needed = DWORD(bytes.size());
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data && needed > 0)
        std::memcpy(data, bytes.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    if (RootName(key))
        return ERROR_SUCCESS;
    if (!dynamic_cast<RegistryKey*>(LookUpHandle(key)))
        return ERROR_INVALID_HANDLE;
    delete UnregisterHandle(key);
    return ERROR_SUCCESS;
}
