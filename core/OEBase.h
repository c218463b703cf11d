// OEBase: the root of the second exception family, thrown by the class registry and by regular-expression
// search and replace. Thrown and caught by value; no fields of its own; prints itself through Print.
#pragma once

#include <ostream>

#include "core/TStr.h"

class OEBase {
public:
    virtual ~OEBase() = default;
    // "GENERIC ERROR"
    virtual std::ostream& Print(std::ostream& os) const;
    // What Print writes.
    TStr Text() const;
};

inline std::ostream& operator<<(std::ostream& os, const OEBase& e) {
    return e.Print(os);
}
