// ScopedConfigHome: points $XDG_CONFIG_HOME at a fresh, empty folder for one test and restores the old
// value afterwards, so registry tests never touch the user's own configuration.
#pragma once

#include <string>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

class ScopedConfigHome {
public:
    ScopedConfigHome() = default;
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

    const std::string& Path() const { return folder_.Path(); }

private:
    TempFolder folder_; // made first, removed last
    ScopedEnv home_{"XDG_CONFIG_HOME", folder_.Path()};
};
