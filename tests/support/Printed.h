// Printed: the text an object prints, as a string, for comparing print forms in tests: what its
// Print(std::ostream&) writes (values, regions, the exception families), else what operator<< writes
// (vectors, rectangles, placement results).
//
// Contract: header-only; the stream is a fresh std::ostringstream in the C locale's default formatting.
#pragma once

#include <sstream>
#include <string>

template <class T> std::string Printed(const T& object) {
    std::ostringstream os;
    if constexpr (requires { object.Print(os); })
        object.Print(os);
    else
        os << object;
    return os.str();
}
