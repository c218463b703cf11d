// RunCatching: the application's one error boundary. Every output road, the start-up and the handler of
// window callbacks turn a thrown failure into its text here, the same way.
//
// Contract:
// - A failure of the program is an exception of either family (TExBase, OEBase), a TPDFException, or
//   memory exhaustion (std::bad_alloc). Its text: the family's printed form (Text()); a TPDFException's
//   message, "(NULL)" when it has none; for memory exhaustion the printed form of
//   TExOutOfMemory(doing), so `doing` reads " while ..." ("Out of memory while laying out the report").
// - RunCatching(doing, f, failure) runs f; when f throws a failure of the program, failure receives its
//   text and the answer is false (whatever f holds is released by unwinding). Anything else that f
//   throws is a fault of the program and passes on unchanged.
// - FailureText(e, doing, text) gives the text of a caught exception (std::current_exception()); false,
//   text unchanged, when e is not a failure of the program.
#pragma once

#include <exception>
#include <iosfwd>

#include "core/TStr.h"

class TPDFException;

bool FailureText(const std::exception_ptr& e, const char* doing, TStr& text);

// A TPDFException's text: its message, or "(NULL)" when it has none.
void WriteExceptionText(std::ostream& out, const TPDFException& e);

template <class F> bool RunCatching(const char* doing, F&& f, TStr& failure) {
    try {
        f();
        return true;
    } catch (...) {
        if (!FailureText(std::current_exception(), doing, failure))
            throw;
    }
    return false;
}
