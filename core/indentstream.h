// indentbuf and indentstream: an output stream that prefixes every line it passes on to another stream.
//
// Contract:
// - The target stream and the prefix text are not owned and must outlive the indentstream.
// - The prefix of a line is written only when the line's first character arrives, so a text that ends
//   with a newline leaves no dangling prefix and an empty line still gets its prefix.
// - Nested dumps wrap the stream they were given in a new indentstream with "  ", so prefixes add up.
// - Numbers sent to it are formatted in the C locale, whatever the target's or the global locale.
#pragma once

#include <ostream>
#include <streambuf>

class indentbuf : public std::streambuf {
public:
    indentbuf(std::ostream* target, const char* prefix)
        : target_(target), atLineStart_(true), prefix_(prefix) {}

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    std::ostream* target_;
    bool atLineStart_;
    const char* prefix_;
};

struct indentbufHolder {
    indentbufHolder(std::ostream* target, const char* prefix) : buf_(target, prefix) {}
    indentbuf buf_;
};

class indentstream : private indentbufHolder, public std::ostream {
public:
    indentstream(std::ostream* target, const char* prefix);
    indentstream(std::ostream& target, const char* prefix) : indentstream(&target, prefix) {}
    indentstream(const indentstream&) = delete;
    indentstream& operator=(const indentstream&) = delete;
};
