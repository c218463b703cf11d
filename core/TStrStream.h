// TStrBuf and TStrStream: an unbuffered output stream that appends everything sent to it to a TStr.
//
// Contract:
// - The target TStr is not owned and must outlive the stream. Text is appended after what the target
//   already holds, one character at a time through TStr::AppendChar (so zero characters are dropped).
// - TStr::Stream() returns one of these by value: `msg.Stream() << "x=" << 3;` works on the temporary.
// - Formatting is the standard one in the C locale (imbued at construction, whatever the global locale):
//   decimal integers, default floating-point form.
#pragma once

#include <ostream>
#include <streambuf>

#include "core/TStr.h"

class TStrBuf : public std::streambuf {
public:
    explicit TStrBuf(TStr* target) : target_(target) {}
    TStr* Target() const { return target_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override { return 0; }
    int_type underflow() override { return traits_type::eof(); }

private:
    TStr* target_;
};

// The buffer must exist before the ostream base is given its address, hence this first base.
struct TStrStreamBufHolder {
    explicit TStrStreamBufHolder(TStr* target) : buf_(target) {}
    TStrBuf buf_;
};

class TStrStream : private TStrStreamBufHolder, public std::ostream {
public:
    explicit TStrStream(TStr* target);
    TStrStream(TStrStream&& other);
    TStrStream(const TStrStream&) = delete;
    TStrStream& operator=(const TStrStream&) = delete;
    TStr* Target() const { return buf_.Target(); }
};
