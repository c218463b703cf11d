/*
 * Converts between a command tail and separate arguments. The splitter is a single pass whose
 * state is the argument being built and two flags, one for an argument having begun and one for
 * being inside quotes; the joiner adds quotes where plain text would split differently.
 */
#include "app/SplitCommandLine.h"

#include <cstring>

void SplitCommandLine(const char* text, std::vector<TStr>& args) {
    TStr current;
    bool inArgument = false;
    bool quoted = false;
    auto finish = [&]() {
        args.push_back(current.IsNull() ? TStr("") : std::move(current));
        // A moved-from string has no dependable content, so it is replaced before the next
        // argument.
        current = TStr();
        inArgument = false;
    };
    for (const char* p = text ? text : ""; *p; ++p) {
        const char c = *p;
        if (!quoted) {
            if (c == ' ' || c == '\t') {
                if (inArgument)
                    finish();
            } else if (c == '"') {
                if (inArgument)
                    finish();
                current = "";
                // Set at the opening quote, so a lone quote at the end of the text still yields
                // one empty argument.
                inArgument = true;
                quoted = true;
            } else {
                if (!inArgument)
                    current = "";
                inArgument = true;
                current.AppendChar(c);
            }
        } else if (c == '\\' && p[1] == '"') {
            current.AppendChar('"');
            // Steps over the quote just stored, which would otherwise end the argument.
            ++p;
        } else if (c == '"') {
            finish();
            quoted = false;
        } else {
            current.AppendChar(c);
        }
    }
    if (inArgument)
        finish();
}

TStr JoinCommandLine(int argc, const char* const* argv) {
    TStr tail("");
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i] ? argv[i] : "";
        if (i > 0)
            tail += " ";
        // An empty argument needs quotes or it would vanish in the joined text; a b becomes "a b",
        // and x"y becomes "x\"y".
        const bool quote = *arg == 0 || std::strpbrk(arg, " \t\"") != nullptr;
        if (!quote) {
            tail += arg;
            continue;
        }
        tail.AppendChar('"');
        for (const char* p = arg; *p; ++p) {
            if (*p == '"')
                tail.AppendChar('\\');
            tail.AppendChar(*p);
        }
        tail.AppendChar('"');
    }
    return tail;
}
