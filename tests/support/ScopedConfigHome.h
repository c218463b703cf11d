// ScopedConfigHome: points $XDG_CONFIG_HOME at a fresh, empty folder for one test and restores the old
// value afterwards, so registry tests never touch the user's own configuration.
#pragma once

#include <cstdlib>
#include <string>

#include "tests/support/TempFolder.h"

class ScopedConfigHome {
public:
    ScopedConfigHome() {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        if (old)
            old_ = old;
        setenv("XDG_CONFIG_HOME", folder_.Path().c_str(), 1);
    }
    ~ScopedConfigHome() {
        if (hadOld_)
            setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

    const std::string& Path() const { return folder_.Path(); }

private:
    TempFolder folder_;
    bool hadOld_ = false;
    std::string old_;
};
