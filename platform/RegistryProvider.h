// Read-only registry keys whose values come from the system instead of the registry file.
//
// Contract:
// - MountRegistryKey puts a provider at a key's full path ("HKEY_LOCAL_MACHINE\SOFTWARE\..."), compared
//   without regard to ASCII case, and returns the provider it replaces (null for none; passing null
//   unmounts), so a test can put its own in and restore the one before.
// - Opening or creating a mounted key (platform/WinRegistry.h) takes a snapshot of the provider's values;
//   RegQueryValueExA and RegEnumValueA read the snapshot, RegSetValueExA fails with ERROR_ACCESS_DENIED.
//   The user's registry file is never read or written for a mounted key.
// - The mounts are process-wide state, guarded by a mutex.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/WinTypes.h"

struct RegistryValue {
    std::string name;
    DWORD type;
    std::vector<BYTE> data;
};

class RegistryKeyProvider {
public:
    virtual ~RegistryKeyProvider() = default;
    virtual std::vector<RegistryValue> Values() = 0;
};

std::shared_ptr<RegistryKeyProvider> MountRegistryKey(const std::string& path,
                                                      std::shared_ptr<RegistryKeyProvider> provider);
std::shared_ptr<RegistryKeyProvider> MountedRegistryKey(const std::string& path);
// Every mount, in mounting order (stored paths), and putting such a list back: the process-state record.
using RegistryMounts = std::vector<std::pair<std::string, std::shared_ptr<RegistryKeyProvider>>>;
RegistryMounts CurrentRegistryMounts();
void RestoreRegistryMounts(RegistryMounts mounts);
// A REG_SZ value: the text and its terminator.
RegistryValue StringRegistryValue(const std::string& name, const std::string& text);
