// The exceptions of the report engine (TExBase family).
//
// Contract: thrown and caught by value; each copies its message; Print gives the fixed wording below.
// - TExInvalidQdfVersion: a file opened as a report is not one: its header is missing, has another
//   magic number, or names a root record outside the file.
// - TExPlaceError: laying out the node tree met something it cannot go on with (a port method that
//   answers a child the node does not have, a port walk started from a bad position).
#pragma once

#include <ostream>

#include "core/TExBase.h"

class TExInvalidQdfVersion : public TExBase {
public:
    static constexpr const char* kMessage = "File is not a valid QDF (maybe wrong version)";

    TExInvalidQdfVersion() : TExBase(kMessage) {}
    // Prints through TExBase: "EXCEPTION: " followed by the fixed message.
};

class TExPlaceError : public TExBase {
public:
    explicit TExPlaceError(const char* message) : TExBase(message) {}
    // "Error placing nodes: " message
    std::ostream& Print(std::ostream& os) const override;
};
