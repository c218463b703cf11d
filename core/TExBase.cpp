/*
 * Builds the printed text of the exceptions. Each type overrides Print, and Text runs that virtual
 * Print into a string, so the string form matches what a stream would show.
 */
#include "core/TExBase.h"

#include <cerrno>
#include <cstring>

TExBase::TExBase(const char* message) : message_(message) {}

std::ostream& TExBase::Print(std::ostream& os) const {
    return os << "EXCEPTION: " << message_;
}

TStr TExBase::Text() const {
    TStr text("");
    TStrStream s(&text);
    Print(s);
    return text;
}

// errno is read in the argument list, before the base class copies the message (which may allocate).
TExFileError::TExFileError(const char* message, const char* fileName)
    : TExFileError(errno, message, fileName) {}

// Takes the error number as a value, so copying the texts cannot disturb it.
TExFileError::TExFileError(int err, const char* message, const char* fileName)
    : TExBase(message), err_(err), fileName_(fileName) {}

TExFileError::TExFileError(const TExFileError& other) : TExBase(other), err_(other.err_) {
    fileName_ = other.fileName_; // assignment keeps a null source null
}

TExFileError& TExFileError::operator=(const TExFileError& other) {
    TExBase::operator=(other);
    err_ = other.err_;
    fileName_ = other.fileName_;
    return *this;
}

std::ostream& TExFileError::Print(std::ostream& os) const {
    // The text comes from the stored number, not the current errno, so printing later still
    // describes the original failure.
    os << "FILE ERROR: " << err_ << " (" << std::strerror(err_) << ")  WHEN: " << message_;
    // Only a null name drops this part; an empty one prints " FILE: []".
    if (!fileName_.IsNull())
        os << " FILE: [" << fileName_ << "]";
    return os;
}

std::ostream& TExOutOfMemory::Print(std::ostream& os) const {
    return os << "Out of memory" << message_;
}
