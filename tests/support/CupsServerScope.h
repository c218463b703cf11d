// CupsServerScope: points libcups of this process at a scheduler ($CUPS_SERVER, usually a
// PrivateCupsScheduler's Server()) for the scope's life, and back.
//
// Contract: header-only; the binary links libcups. cupsSetServer(nullptr) drops the connection libcups
// keeps, on entry and after the variable is back, so no request of another scope goes to the wrong
// scheduler.
#pragma once

#include <cups/cups.h>

#include <optional>
#include <string>

#include "tests/support/ScopedEnv.h"

class CupsServerScope {
public:
    explicit CupsServerScope(const std::string& server) : server_(std::in_place, "CUPS_SERVER", server) {
        cupsSetServer(nullptr);
    }
    ~CupsServerScope() {
        server_.reset(); // the variable back first, then the connection dropped
        cupsSetServer(nullptr);
    }
    CupsServerScope(const CupsServerScope&) = delete;
    CupsServerScope& operator=(const CupsServerScope&) = delete;

private:
    std::optional<ScopedEnv> server_;
};
