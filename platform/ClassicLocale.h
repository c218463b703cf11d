// ClassicLocaleScope: formats a stream in the C locale for one scope, whatever locale it had.
//
// Contract: the log, trace and dump writers wrap their output in one, so numbers never gain thousands
// separators or decimal commas from the user's locale; the stream's previous locale returns at scope end.
#pragma once

#include <locale>
#include <ostream>

class ClassicLocaleScope {
public:
    explicit ClassicLocaleScope(std::ostream& os) : os_(os), previous_(os.imbue(std::locale::classic())) {}
    ~ClassicLocaleScope() { os_.imbue(previous_); }
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

private:
    std::ostream& os_;
    std::locale previous_;
};
