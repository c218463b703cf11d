// TRTFParser: the RTF tokenizer. Parse reads a byte stream to its end and hands out groups, control
// words, control symbols and text characters through the virtual token operations, which do nothing here.
//
// Contract:
// - Text is the bytes 32..127 and the escapes \\ \{ \} and \'hh (any value 0..255); other raw bytes
//   (line ends, tabs, bytes of 128 and more) are dropped. \rquote is delivered as the text character 39.
// - A control word's parameter is NoParameter when it has no digits ("-" without digits gives 0); the
//   digits are read whatever their number and the value saturates at the int32 range. One blank after a
//   control word is consumed. Control word names are delivered cut to MaxWordLength letters (no word the
//   readers know is that long), whatever their length in the file.
// - \binN is delivered as a control word and then N bytes (N > 0) of the stream are skipped unread.
// - A backslash before a carriage return or a line feed is delivered as the control word "par".
// - A bad \' escape calls OnError("Invalid character in 'xx sequence") and Parse returns false at once;
//   otherwise Parse returns true at the end of the stream.
#pragma once

#include "core/TStr.h"

#include <cstdint>

class TSimpleIStream;

class TRTFParser {
public:
    static constexpr int32_t NoParameter = 0x7FFFFFFF;
    static constexpr int MaxWordLength = 255;

    virtual ~TRTFParser() = default;
    virtual bool Parse(TSimpleIStream* in);

    virtual void OnControlWord(const TStr& word, int32_t parameter) {}
    virtual void OnControlSymbol(int c) {}
    virtual void OnGroupStart() {}
    virtual void OnGroupEnd() {}
    virtual void OnText(int c) {}
    virtual void OnError(const char* message) {}

private:
    void ControlWord(TSimpleIStream* in, int first);
};
