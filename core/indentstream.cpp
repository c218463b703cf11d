#include "core/indentstream.h"

#include <locale>

indentbuf::int_type indentbuf::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    if (atLineStart_ && prefix_)
        *target_ << prefix_;
    atLineStart_ = traits_type::to_char_type(c) == '\n';
    target_->put(traits_type::to_char_type(c));
    return c;
}

int indentbuf::sync() {
    target_->flush();
    return target_->good() ? 0 : -1;
}

// The dumps format their numbers on this stream, not on the target: it must be in the C locale itself.
indentstream::indentstream(std::ostream* target, const char* prefix)
    : indentbufHolder(target, prefix), std::ostream(&buf_) {
    imbue(std::locale::classic());
}
