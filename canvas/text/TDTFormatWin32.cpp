/*
 * Reads a GDI font's face, metrics and character widths once and answers the line layout from the
 * stored values afterwards. Initialize borrows the caller's device context: it selects the font,
 * measures it and selects the previous font back. After that CharWidth and Kerning need no device
 * context, only the width table and the sorted pair list. Initialize empties that list, so pairs
 * have to be set after it.
 */
#include "canvas/text/TDTFormatWin32.h"

#include "core/EscapeChar.h"
#include "core/GdiDumps.h"
#include "core/Win32ErrorText.h"
#include "platform/DumpDC.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

void Report(std::ostream* errors, std::ostream* trace, const char* what) {
    // Fetched once, before either stream is written, so that both report the same reason.
    const char* reason = LastErrorText();
    if (errors)
        *errors << what << reason;
    if (trace)
        *trace << what << reason << std::endl;
}

} // namespace

// The base copy constructor ignores its argument, which is what resets the tab stops and the
// alignment. Only the handle of the font is copied, so both formats depend on the same GDI font
// staying alive.
TDTFormatWin32::TDTFormatWin32(const TDTFormatWin32& other)
    : TDTFormatTabbed(other), styleFlags_(other.styleFlags_), ascent_(other.ascent_),
      descent_(other.descent_), lineGap_(other.lineGap_), averageWidth_(other.averageWidth_),
      height_(other.height_), font_(other.font_), face_(other.face_), kerning_(other.kerning_) {
    std::copy(other.widths_, other.widths_ + CodeCount, widths_);
}

int TDTFormatWin32::CharWidth(uint16_t c) const {
    // The cast wraps codes below 32 to large indexes, so one comparison refuses both ends: 65
    // gives index 33, while 10 gives 65514 and gets the average width.
    const uint16_t index = uint16_t(c - FirstCode);
    return index < CodeCount ? widths_[index] : averageWidth_;
}

int TDTFormatWin32::Kerning(uint16_t first, uint16_t second) const {
    if (kerning_.empty())
        return 0;
    // The search relies on the order made by SetKerningPairs. It stops at the first pair not below
    // the key, which may be a different pair, hence the equality test afterwards.
    const auto it = std::lower_bound(kerning_.begin(), kerning_.end(), std::make_pair(first, second),
                                     [](const KerningPair& p, const std::pair<uint16_t, uint16_t>& k) {
                                         return p.first != k.first ? p.first < k.first : p.second < k.second;
                                     });
    return it != kerning_.end() && it->first == first && it->second == second ? it->amount : 0;
}

// The sort does not keep the order of equal pairs, so when a pair is given twice with different
// amounts, which of them Kerning answers is not defined.
void TDTFormatWin32::SetKerningPairs(std::vector<KerningPair> pairs) {
    std::sort(pairs.begin(), pairs.end(), [](const KerningPair& a, const KerningPair& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    kerning_ = std::move(pairs);
}

void TDTFormatWin32::Dump(std::ostream& os) const {
    os << "Font ...........: '" << face_ << "'\n";
    os << "Ascent .........: " << ascent_ << '\n';
    os << "Descent ........: " << descent_ << '\n';
    os << "Line gap .......: " << lineGap_ << '\n';
    os << "Default width ..: " << averageWidth_ << '\n';
    TDTFormatTabbed::Dump(os);
}

bool TDTFormatWin32::Initialize(HDC dc, HFONT font, int height, std::ostream* errors, bool noKerning,
                                std::ostream* trace) {
    kerning_.clear();
    font_ = font;
    const HGDIOBJ previous = SelectObject(dc, font);
    if (!previous) {
        Report(errors, trace, "Error selecting font in DC: ");
        return false;
    }
    bool ok = true;
    bool widthsSet = false;
    // The loop runs once; a break leaves it for the reselection below, so a failed step still
    // gives the device context its previous font back.
    do {
        const int length = GetTextFaceA(dc, 0, nullptr);
        if (length <= 0) {
            Report(errors, trace, "Error executing GetTextFace to calculate length: ");
            ok = false;
            break;
        }
        std::string name(size_t(length) + 1, '\0');
        if (GetTextFaceA(dc, length + 1, name.data()) <= 0) {
            Report(errors, trace, "Error executing GetTextFace to retrieve font name: ");
            ok = false;
            break;
        }
        // Copied as a C string, so the zero bytes that pad the buffer stay out of the face name.
        face_ = name.c_str();
        TEXTMETRICA tm{};
        if (!GetTextMetricsA(dc, &tm)) {
            Report(errors, trace, "Error executing GetTextMetrics: ");
            ok = false;
            break;
        }
        if (trace) {
            *trace << std::string(31, '=') << '\n'
                   << "EXECUTING TDTFormatWin32::Initialize (HDc=" << static_cast<const void*>(dc)
                   << ", HFONT=" << static_cast<const void*>(font) << " FontFace=[" << face_
                   << "], NoKerning=" << (noKerning ? 1 : 0) << ")\n"
                   << "TEXTMETRIC OF THE FONT:";
            DumpTextMetric(*trace, tm);
            *trace << "\nHDC THAT PROVIDED THE TEXTMETRIC:";
            DumpDC(dc, *trace);
            *trace << std::endl;
        }
        ascent_ = tm.tmAscent;
        descent_ = tm.tmDescent;
        lineGap_ = int(std::min<int64_t>(int64_t(tm.tmInternalLeading) + tm.tmExternalLeading, INT_MAX));
        averageWidth_ = tm.tmAveCharWidth;
        height_ = height;
        // A weight of 400 or 500 is not bold, 700 is.
        styleFlags_ = (tm.tmItalic ? StyleItalic : 0) | (tm.tmUnderlined ? StyleUnderline : 0) |
                      (tm.tmWeight >= 501 ? StyleBold : 0);
        // The device context is asked for widths only when the installed face gives none. The last
        // code passed to GDI is inclusive, hence 32 + 224 - 1 = 255.
        if (TrueTypeWidths(face_.c_str(), height, widths_)) {
            widthsSet = true;
        } else if (GetCharWidth32A(dc, FirstCode, FirstCode + CodeCount - 1, widths_)) {
            widthsSet = true;
        } else {
            Report(errors, trace, "Error executing GetCharWidth32: ");
            ok = false;
        }
        if (trace && widthsSet) {
            *trace << "TDTFormatWin32 WIDTHS:";
            for (int i = 0; i < CodeCount; ++i) {
                if (i % 8 == 0)
                    *trace << "\n   ";
                *trace << " [";
                EscapeChar(*trace, uint16_t(FirstCode + i)) << "]=" << widths_[i];
            }
            *trace << std::endl;
        }
    } while (false);
    // Makes the result false even when everything was read, because the caller's device context
    // did not get its font back.
    if (!SelectObject(dc, previous)) {
        Report(errors, trace, "Error selecting back the old font in DC: ");
        return false;
    }
    if (trace)
        *trace << std::string(31, '=') << std::endl;
    return ok;
}
