// ThrowMessage: builds an exception's text from parts and throws it, the one form of every
// "make a message, then throw" site.
//
// Contract: the parts are streamed in order into one TStr (TStrStream: C locale, the standard forms of
// numbers, TStr and C strings as text), then `throw Ex(text.c_str())`; Ex copies the text, so it must
// take a `const char*` message. Anything that streams to std::ostream may be a part.
#pragma once

#include "core/TStr.h"
#include "core/TStrStream.h"

template <class Ex, class... Parts> [[noreturn]] void ThrowMessage(const Parts&... parts) {
    TStr text;
    {
        TStrStream out(&text);
        (out << ... << parts);
    }
    throw Ex(text.c_str());
}
