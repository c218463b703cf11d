// GroupingLocale: a locale that groups thousands with '.' and writes decimal commas, standing in for a user
// locale such as de_DE (which a test machine may not have installed). Tests of the log, trace and dump
// writers imbue it, or make it global, to show that those writers format in the C locale regardless.
#pragma once

#include <locale>
#include <string>

inline std::locale GroupingLocale() {
    struct GroupingPunct : std::numpunct<char> {
        char do_thousands_sep() const override { return '.'; }
        char do_decimal_point() const override { return ','; }
        std::string do_grouping() const override { return "\3"; }
    };
    return std::locale(std::locale::classic(), new GroupingPunct);
}
