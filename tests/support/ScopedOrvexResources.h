// ScopedOrvexResources: the program's resources (app/ui/OrvexResources.h) registered for one scope, and
// the registration found before put back at its end, with the string cache emptied (its texts came from
// this table).
//
// Contract: header-only, app_ui level. Registered() says whether the table was taken; a test asserts it
// in its SetUp.
#pragma once

#include "app/ui/OrvexResources.h"
#include "app/ui/TKIVStrings.h"
#include "platform/WinResource.h"

class ScopedOrvexResources {
public:
    ScopedOrvexResources() : previous_(RegisteredResources()), registered_(RegisterOrvexResources()) {}
    ~ScopedOrvexResources() {
        TKIVStrings::Clear();
        RegisterResources(previous_);
    }
    ScopedOrvexResources(const ScopedOrvexResources&) = delete;
    ScopedOrvexResources& operator=(const ScopedOrvexResources&) = delete;

    bool Registered() const { return registered_; }

private:
    const ResourceTable* previous_;
    bool registered_;
};
