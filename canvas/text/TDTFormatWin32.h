// TDTFormatWin32: a VovoDezi format measured from a GDI font through a device context.
//
// Contract:
// - Usable after a successful Initialize(dc, font, height, errors, noKerning, trace): the metrics come
//   from GetTextMetricsA on dc with the font selected (the previous font is selected back), the face
//   from GetTextFaceA, and the widths of the codes 32..255 from the installed TrueType face when it is
//   there (TrueTypeWidths below, so that screen, printer and PDF layouts break lines alike), otherwise
//   from GetCharWidth32A. Failures are reported on `errors` and the trace and make the result false; the
//   format keeps what it had read and the caller decides.
// - The font handle is not owned (the font cache or the RTF text's font map owns it) and must outlive
//   the format's use.
// - Codes outside 32..255 are as wide as the average width. Kerning pairs stay empty in this program;
//   Kerning answers 0 then, otherwise the amount of the pair by binary search.
// - Copies (and Clone) take the metrics, height, font, face, style, widths and kerning pairs, and start
//   with no custom tab stops, the default tab and left alignment.
#pragma once

#include "canvas/text/TDTFormat.h"
#include "core/TStr.h"
#include "platform/WinGdi.h"

#include <climits>
#include <cstdint>
#include <ostream>
#include <vector>

class TDTFormatWin32 : public TDTFormatTabbed {
public:
    static constexpr int FirstCode = 32;
    static constexpr int CodeCount = 224; // 32..255
    static constexpr int Unset = INT_MAX;

    struct KerningPair {
        uint16_t first;
        uint16_t second;
        int32_t amount;
    };

    TDTFormatWin32() = default;
    TDTFormatWin32(const TDTFormatWin32& other);
    TDTFormatWin32& operator=(const TDTFormatWin32&) = delete;

    void Dump(std::ostream& os) const override;
    int Ascent() const override { return ascent_; }
    int Descent() const override { return descent_; }
    int LineGap() const override { return lineGap_; }
    int CharWidth(uint16_t c) const override;
    int Kerning(uint16_t first, uint16_t second) const override;
    const char* FaceName() const override { return face_.c_str(); }
    int StyleFlags() const override { return styleFlags_; }
    int Height() const override { return height_; }
    TDTFormat* Clone() const override { return new TDTFormatWin32(*this); }
    const char* ClassName() const override { return "TDTFormatWin32"; }
    virtual bool Initialize(HDC dc, HFONT font, int height, std::ostream* errors, bool noKerning,
                            std::ostream* trace);

    HFONT Font() const { return font_; }
    int AverageWidth() const { return averageWidth_; }
    const int* Widths() const { return widths_; }
    // Sets the pairs (sorted here by first, then second); nothing in this program has any.
    void SetKerningPairs(std::vector<KerningPair> pairs);

    // The TrueType widths of the codes 32..255 at `height`: trunc(height / unitsPerEm x advance + 0.5),
    // saturated. False, with widths untouched, unless unitsPerEm is above 0 and loaded (not INT_MAX).
    static bool ScaleTrueTypeWidths(int32_t unitsPerEm, const int32_t* advances, int height, int* widths);
    // Looks the face up in the installed-font table in style 0 and scales its advances; false when the
    // face is not installed or its metrics could not be loaded.
    static bool TrueTypeWidths(const char* face, int height, int* widths);

protected:
    int styleFlags_ = 0;
    int ascent_ = Unset;
    int descent_ = Unset;
    int lineGap_ = Unset;
    int averageWidth_ = Unset;
    int height_ = 0;
    HFONT font_ = nullptr;
    TStr face_;
    int widths_[CodeCount] = {};
    std::vector<KerningPair> kerning_;
};
