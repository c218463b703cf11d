// TExBase: the root of the program's main exception family, with the three core members.
//
// Contract:
// - Thrown and caught by value (catch by const reference); each carries a message TStr and prints itself
//   with its own fixed wording through Print. Text() gives that printed form as a string.
// - Copying copies the texts (a null message copies as ""), so an exception never refers to memory of the
//   code that threw it.
// - TExFileError records the errno of the call that failed: it reads errno before it does anything else,
//   or takes it explicitly (`int e = errno; ... throw TExFileError(e, "opening file", name);`).
// - Running out of memory elsewhere is std::bad_alloc; TExOutOfMemory is thrown only where a size read
//   from a file cannot be allocated and the message names what was being loaded.
#pragma once

#include <new>
#include <ostream>
#include <stdexcept>

#include "core/TStr.h"

class TExBase {
public:
    explicit TExBase(const char* message);
    TExBase(const TExBase& other) = default;
    TExBase& operator=(const TExBase& other) = default;
    virtual ~TExBase() = default;

    // "EXCEPTION: " message
    virtual std::ostream& Print(std::ostream& os) const;
    const TStr& Message() const { return message_; }
    // What Print writes.
    TStr Text() const;

protected:
    TStr message_;
};

class TExFileError : public TExBase {
public:
    // Takes the current errno first thing.
    TExFileError(const char* message, const char* fileName);
    TExFileError(int err, const char* message, const char* fileName);
    // A copy keeps a missing file name missing (TStr's copy constructor would make it ""), so an error
    // thrown or caught by value prints no " FILE: []".
    TExFileError(const TExFileError& other);
    TExFileError& operator=(const TExFileError& other);

    // "FILE ERROR: " err " (" strerror(err) ")  WHEN: " message [" FILE: [" file name "]"]
    std::ostream& Print(std::ostream& os) const override;
    int Err() const { return err_; }
    const TStr& FileName() const { return fileName_; }

private:
    int err_;
    TStr fileName_;
};

class TExOutOfMemory : public TExBase {
public:
    explicit TExOutOfMemory(const char* message) : TExBase(message) {}
    // "Out of memory" immediately followed by the message
    std::ostream& Print(std::ostream& os) const override;
};

// Runs load and reports running out of memory on the way (std::bad_alloc, or std::length_error from a
// size a damaged file named) as TExOutOfMemory with the message what ("Out of memory" what): a load
// error of the file, not the end of the process.
template <class Load> auto ReportExhaustion(const char* what, Load load) -> decltype(load()) {
    try {
        return load();
    } catch (const std::bad_alloc&) {
        throw TExOutOfMemory(what);
    } catch (const std::length_error&) {
        throw TExOutOfMemory(what);
    }
}

inline std::ostream& operator<<(std::ostream& os, const TExBase& e) {
    return e.Print(os);
}
