// Helpers of the text tests: an RTF converter over fake formats and a readable form of a converted text.
//
// TFakeR2DText makes one TFakeDTFormat per format, named by the character format's text
// ("'Arial',24,bold"), and converts twips with the screen's HIMETRIC factor 1.764. failFont names a font
// whose format cannot be made ("no such font" is reported). Describe writes the text as runs:
// "{<format name>}<characters>" whenever the format changes, with \n, \t and \xNN escapes.
#pragma once

#include "canvas/text/TDTText.h"
#include "canvas/text/TR2DTText.h"
#include "canvas/text/TR2DTTextFile.h"
#include "core/EscapeChar.h"
#include "core/TMemoryStream.h"
#include "tests/canvas/text/FakeDTFormat.h"

#include <sstream>
#include <string>

class TFakeR2DText : public TR2DTText {
public:
    TDTFormatTabbed* CreateFormat(const TRTFCharFormat* cf, std::ostream& errors) override {
        ++created;
        if (!failFont.empty() && cf->fontName == failFont.c_str()) {
            errors << "no such font " << CharFormatText(*cf);
            return nullptr;
        }
        return new TFakeDTFormat(CharFormatText(*cf).c_str());
    }
    int ConvertUnits(int64_t value) override { return ScaleUnits(value, 1.764); }

    std::string failFont;
    int created = 0;
};

inline std::string Describe(const TDTText& text) {
    std::ostringstream os;
    int current = -1;
    for (int i = 0; i < text.CellCount(); ++i) {
        const TDTText::Cell& cell = text.CellAt(i);
        if (cell.format != current) {
            current = cell.format;
            os << '{' << text.Format(current)->FaceName() << '}';
        }
        EscapeChar(os, cell.character);
    }
    return os.str();
}

// Converts inline RTF; the messages go to *errors when given.
inline bool ConvertRtf(TFakeR2DText& conv, TDTText& text, const std::string& rtf,
                       std::string* errors = nullptr) {
    TMemoryIStream in(rtf.data(), rtf.size());
    std::ostringstream messages;
    const bool ok = conv.Convert(&in, &text, messages);
    if (errors)
        *errors = messages.str();
    return ok;
}

// A cache entry over the fake converter: the error text gets the format "error".
class TFakeRtfFile : public TFakeR2DText, public TR2DTTextFile {
public:
    void Load(const char* fileName) override {
        LoadWith(
            *this, fileName, [this] { Reset(); },
            [](std::ostream&) -> TDTFormat* { return new TFakeDTFormat("error"); });
    }
};
