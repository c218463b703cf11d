// TExUnsupported: a device asked for something it cannot do; prints "Unsupported feature: " and the
// message.
#pragma once

#include <ostream>

#include "core/TExBase.h"

class TExUnsupported : public TExBase {
public:
    explicit TExUnsupported(const char* message) : TExBase(message) {}
    std::ostream& Print(std::ostream& os) const override { return os << "Unsupported feature: " << message_; }
};
