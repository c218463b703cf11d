/*
 * Splits an RTF stream into tokens and reports each through the On... methods. Parse reads one
 * character at a time and handles escapes itself, leaving words to ControlWord, which peeks so
 * that the character ending a word stays in the stream for Parse. The end of the stream is a
 * normal finish wherever it comes, even inside a group; a bad hex escape stops the parse with
 * false.
 */
#include "canvas/text/TRTFParser.h"

#include "core/TSimpleStream.h"

namespace {

bool IsLetter(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

int HexValue(int c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Skips n bytes of the stream, fewer when it ends first.
void SkipBytes(TSimpleIStream* in, int64_t n) {
    uint8_t buffer[4096];
    while (n > 0) {
        const int want = n > int64_t(sizeof buffer) ? int(sizeof buffer) : int(n);
        const int got = in->Read(buffer, want);
        // A stream that ends early, or fails, ends the skip instead of looping forever.
        if (got <= 0)
            return;
        n -= got;
    }
}

} // namespace

bool TRTFParser::Parse(TSimpleIStream* in) {
    int c = in->Get();
    for (;;) {
        if (c == -1)
            return true;
        if (c == '\\') {
            c = in->Get();
            if (c == -1)
                return true;
            if (IsLetter(c)) {
                ControlWord(in, c);
            } else if (c == '\'') {
                const int high = HexValue(in->Get());
                // A bad first digit gives -1 without reading a second, so one test covers both.
                const int low = high < 0 ? -1 : HexValue(in->Get());
                if (low < 0) {
                    OnError("Invalid character in 'xx sequence");
                    return false;
                }
                // \'e9 gives 14 * 16 + 9 = 233.
                OnText(high * 16 + low);
            } else if (c == '\\' || c == '{' || c == '}') {
                OnText(c);
            } else if (c == '\r' || c == '\n') {
                // A backslash before a line break means the same as \par.
                OnControlWord("par", NoParameter);
            } else {
                OnControlSymbol(c);
            }
            c = in->Get();
            continue;
        }
        // Unescaped bytes outside 32 to 127, line breaks among them, are dropped; higher codes
        // arrive through the hex escape.
        if (c == '{')
            OnGroupStart();
        else if (c == '}')
            OnGroupEnd();
        else if (c >= 32 && c <= 127)
            OnText(c);
        c = in->Get();
    }
}

void TRTFParser::ControlWord(TSimpleIStream* in, int first) {
    char name[MaxWordLength + 1];
    int length = 0;
    name[length++] = char(first);
    while (IsLetter(in->Peek())) {
        const int c = in->Get();
        // Letters beyond the limit are still consumed, or the rest of the word would turn up as
        // text.
        if (length < MaxWordLength)
            name[length++] = char(c);
    }
    name[length] = 0;

    int32_t parameter = NoParameter;
    bool negative = false;
    if (in->Peek() == '-') {
        in->Get();
        negative = true;
        parameter = 0;
    }
    const bool digits = IsDigit(in->Peek());
    if (digits) {
        // Accumulate the magnitude up to 2^31 so both ends of the range are reachable, then saturate.
        int64_t magnitude = 0;
        while (IsDigit(in->Peek())) {
            // Capping at each digit keeps the product far inside 64 bits: 99999999999 ends as
            // 2^31, which becomes INT32_MAX, or INT32_MIN after a minus.
            magnitude = magnitude * 10 + (in->Get() - '0');
            if (magnitude > int64_t(1) << 31)
                magnitude = int64_t(1) << 31;
        }
        if (negative)
            parameter = int32_t(-magnitude);
        else
            parameter = magnitude > INT32_MAX ? INT32_MAX : int32_t(magnitude);
    }

    const TStr word(name);
    // Delivered as a plain apostrophe, so handlers never see this word.
    if (word == "rquote")
        OnText(39);
    else
        OnControlWord(word, parameter);
    // One space belongs to the word as its delimiter; a second one is text.
    if (in->Peek() == ' ')
        in->Get();
    // Comes after the delimiter, so \bin5 skips exactly the five data bytes, and braces or
    // backslashes among them are not taken as RTF.
    if (word == "bin" && digits && parameter > 0)
        SkipBytes(in, parameter);
}
