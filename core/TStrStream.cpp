#include "core/TStrStream.h"

#include <locale>

TStrBuf::int_type TStrBuf::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    target_->AppendChar(traits_type::to_char_type(c));
    return c;
}

std::streamsize TStrBuf::xsputn(const char* s, std::streamsize n) {
    // Same result as one AppendChar per character, without the per-character length scan.
    std::streamsize i = 0;
    while (i < n) {
        if (s[i] == 0) {
            ++i;
            continue;
        }
        std::streamsize run = i;
        while (run < n && s[run] != 0)
            ++run;
        target_->Append(s + i, static_cast<int>(run - i));
        i = run;
    }
    return n;
}

// Message texts are part of logs and stored texts: numbers must not pick up the user's separators.
TStrStream::TStrStream(TStr* target) : TStrStreamBufHolder(target), std::ostream(&buf_) {
    imbue(std::locale::classic());
}

TStrStream::TStrStream(TStrStream&& other)
    : TStrStreamBufHolder(other.buf_.Target()), std::ostream(std::move(other)) {
    set_rdbuf(&buf_);
}
