#include "platform/WinRegistry.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <glib.h>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "platform/AsciiCase.h"
#include "platform/KernelObject.h"
#include "platform/RegistryProvider.h"
#include "platform/WinError.h"

class RegistryKey : public KernelObject {
public:
    RegistryKey(std::string path, REGSAM access) : path(std::move(path)), access(access) {}
    std::string path; // the group name: the root's name, then each subkey behind a backslash
    REGSAM access;
    bool mounted = false; // a read-only key of a provider: values holds its snapshot
    std::vector<RegistryValue> values;
};

namespace {

struct Mounts {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::shared_ptr<RegistryKeyProvider>>> keys;
};

Mounts& TheMounts() {
    static auto* mounts = new Mounts; // never destroyed: keys may be opened from static destructors
    return *mounts;
}

// The provider mounted at a stored key path (see StoredPath), or null.
std::shared_ptr<RegistryKeyProvider> FindMount(const std::string& path) {
    Mounts& m = TheMounts();
    std::lock_guard<std::mutex> lock(m.mutex);
    for (const auto& [mounted, provider] : m.keys)
        if (AsciiCaseCompare(mounted.c_str(), path.c_str()) == 0)
            return provider;
    return nullptr;
}

// A mounted key as an opened handle, with the snapshot of its values; null when the path has no mount.
RegistryKey* OpenMounted(const std::string& path, REGSAM access) {
    std::shared_ptr<RegistryKeyProvider> provider = FindMount(path);
    if (!provider)
        return nullptr;
    auto* key = new RegistryKey(path, access);
    key->mounted = true;
    key->values = provider->Values();
    return key;
}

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

// Opens subKey below key when that path is mounted: ERROR_SUCCESS with *result set; ERROR_FILE_NOT_FOUND
// when it is not mounted (the caller goes on to the registry file); any other code fails the call.
LONG MountedSubKey(HKEY key, LPCSTR subKey, REGSAM access, PHKEY result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    std::string base;
    REGSAM unused;
    if (!KeyPath(key, &base, &unused))
        return ERROR_FILE_NOT_FOUND; // the ordinary path reports the bad handle
    RegistryKey* mounted = OpenMounted(JoinPath(base, subKey), access);
    if (!mounted)
        return ERROR_FILE_NOT_FOUND;
    *result = static_cast<HKEY>(RegisterHandle(mounted));
    return ERROR_SUCCESS;
}

// Copies a value's bytes the Windows way: with data null only the size; a buffer too small gives
// ERROR_MORE_DATA and the size needed.
LONG CopyValue(const std::vector<BYTE>& bytes, LPBYTE data, LPDWORD size) {
    if (bytes.size() > 0xFFFFFFFFu)
        return ERROR_BADDB;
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

// A full key path in the form the opened keys carry (each part encoded as in the file).
std::string StoredPath(const std::string& path) {
    size_t root = path.find('\\');
    if (root == std::string::npos)
        return path;
    return JoinPath(path.substr(0, root), path.c_str() + root + 1);
}

RegistryKey* OpenedKey(HKEY key) {
    return dynamic_cast<RegistryKey*>(LookUpHandle(key));
}

} // namespace

std::shared_ptr<RegistryKeyProvider> MountRegistryKey(const std::string& fullPath,
                                                      std::shared_ptr<RegistryKeyProvider> provider) {
    std::string path = StoredPath(fullPath);
    Mounts& m = TheMounts();
    std::lock_guard<std::mutex> lock(m.mutex);
    for (auto it = m.keys.begin(); it != m.keys.end(); ++it)
        if (AsciiCaseCompare(it->first.c_str(), path.c_str()) == 0) {
            std::shared_ptr<RegistryKeyProvider> previous = std::move(it->second);
            if (provider)
                it->second = std::move(provider);
            else
                m.keys.erase(it);
            return previous;
        }
    if (provider)
        m.keys.emplace_back(path, std::move(provider));
    return nullptr;
}

std::shared_ptr<RegistryKeyProvider> MountedRegistryKey(const std::string& fullPath) {
    return FindMount(StoredPath(fullPath));
}

RegistryMounts CurrentRegistryMounts() {
    Mounts& m = TheMounts();
    std::lock_guard<std::mutex> lock(m.mutex);
    return m.keys;
}

void RestoreRegistryMounts(RegistryMounts mounts) {
    Mounts& m = TheMounts();
    std::lock_guard<std::mutex> lock(m.mutex);
    m.keys = std::move(mounts);
}

RegistryValue StringRegistryValue(const std::string& name, const std::string& text) {
    RegistryValue value{name, REG_SZ, std::vector<BYTE>(text.begin(), text.end())};
    value.data.push_back(0);
    return value;
}

std::string RegistryFilePath() {
    return ConfigHome() + "/orvex/registry.ini";
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, SECURITY_ATTRIBUTES*,
                     PHKEY result, LPDWORD disposition) {
    KeyFilePtr file;
    std::string path;
    if (LONG rc = MountedSubKey(key, subKey, access, result); rc != ERROR_FILE_NOT_FOUND) {
        if (rc == ERROR_SUCCESS && disposition)
            *disposition = REG_OPENED_EXISTING_KEY;
        return rc;
    }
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
    if (LONG rc = MountedSubKey(key, subKey, access, result); rc != ERROR_FILE_NOT_FOUND)
        return rc;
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

namespace {

// Changes one value of a key of the registry file: `change` gets the file, the key's group and the
// value's stored name ("" when there is none yet) and answers ERROR_SUCCESS to have the file saved.
template <class Change> LONG ChangeValue(HKEY key, LPCSTR valueName, Change change) {
    if (RegistryKey* opened = OpenedKey(key); opened && opened->mounted)
        return ERROR_ACCESS_DENIED;
    KeyFilePtr file;
    std::string group;
    if (LONG rc = LoadKeyGroup(key, KEY_SET_VALUE, &file, &group); rc != ERROR_SUCCESS)
        return rc;
    const std::string name = EncodeValueName(valueName);
    if (LONG rc = change(file.get(), group, name, FindValue(file.get(), group, name)); rc != ERROR_SUCCESS)
        return rc;
    return SaveRegistry(file.get());
}

} // namespace

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    if (!data && size > 0)
        return ERROR_NOACCESS;
    return ChangeValue(
        key, valueName,
        [&](GKeyFile* file, const std::string& group, const std::string& name, const std::string& stored) {
            g_key_file_set_value(file, group.c_str(), stored.empty() ? name.c_str() : stored.c_str(),
                                 FormatValue(type, data, size).c_str());
            return LONG(ERROR_SUCCESS);
        });
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName) {
    return ChangeValue(
        key, valueName,
        [](GKeyFile* file, const std::string& group, const std::string&, const std::string& stored) {
            if (stored.empty())
                return LONG(ERROR_FILE_NOT_FOUND);
            g_key_file_remove_key(file, group.c_str(), stored.c_str(), nullptr);
            return LONG(ERROR_SUCCESS);
        });
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    if (RegistryKey* opened = OpenedKey(key); opened && opened->mounted) {
        if ((opened->access & KEY_QUERY_VALUE) == 0)
            return ERROR_ACCESS_DENIED;
        for (const RegistryValue& value : opened->values)
            if (AsciiCaseCompare(value.name.c_str(), valueName ? valueName : "") == 0) {
                if (type)
                    *type = value.type;
                return CopyValue(value.data, data, size);
            }
        return ERROR_FILE_NOT_FOUND;
    }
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
    return CopyValue(bytes, data, size);
}

LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPDWORD type, LPBYTE data,
                   LPDWORD dataSize) {
    if (!name || !nameSize || (data && !dataSize))
        return ERROR_INVALID_PARAMETER;
    std::vector<RegistryValue> values;
    if (RegistryKey* opened = OpenedKey(key); opened && opened->mounted) {
        if ((opened->access & KEY_QUERY_VALUE) == 0)
            return ERROR_ACCESS_DENIED;
        if (index >= opened->values.size())
            return ERROR_NO_MORE_ITEMS;
        values.push_back(opened->values[index]);
    } else {
        KeyFilePtr file;
        std::string group;
        if (LONG rc = LoadKeyGroup(key, KEY_QUERY_VALUE, &file, &group); rc != ERROR_SUCCESS)
            return rc;
        StrvPtr keys(g_key_file_get_keys(file.get(), group.c_str(), nullptr, nullptr));
        DWORD count = 0;
        for (gchar** k = keys.get(); k && *k; ++k, ++count)
            if (count == index) {
                gchar* text = g_key_file_get_value(file.get(), group.c_str(), *k, nullptr);
                RegistryValue value{std::string(*k) == "@" ? "" : *k, REG_NONE, {}};
                bool parsed = text && ParseValue(text, &value.type, &value.data);
                g_free(text);
                if (!parsed)
                    return ERROR_BADDB;
                values.push_back(std::move(value));
            }
        if (values.empty())
            return ERROR_NO_MORE_ITEMS;
    }
    const RegistryValue& value = values.front();
    // The name's buffer counts its terminator; on success *nameSize counts the characters only.
    if (value.name.size() + 1 > *nameSize)
        return ERROR_MORE_DATA;
    if (data && dataSize && *dataSize < value.data.size()) {
        *dataSize = DWORD(value.data.size());
        return ERROR_MORE_DATA;
    }
    std::memcpy(name, value.name.c_str(), value.name.size() + 1);
    *nameSize = DWORD(value.name.size());
    if (type)
        *type = value.type;
    return CopyValue(value.data, data, dataSize);
}

LONG RegCloseKey(HKEY key) {
    if (RootName(key))
        return ERROR_SUCCESS;
    if (!dynamic_cast<RegistryKey*>(LookUpHandle(key)))
        return ERROR_INVALID_HANDLE;
    delete UnregisterHandle(key);
    return ERROR_SUCCESS;
}
