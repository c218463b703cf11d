// Printed: the text an object's Print(std::ostream&) writes, for comparing print forms in tests.
//
// Contract: header-only; the stream is a fresh std::ostringstream in the C locale's default formatting.
#pragma once

#include <sstream>
#include <string>

template <class T> std::string Printed(const T& object) {
    std::ostringstream os;
    object.Print(os);
    return os.str();
}
