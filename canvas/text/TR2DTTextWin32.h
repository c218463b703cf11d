// TR2DTTextWin32 and TR2DTTextWin32Font: the RTF converter of the GDI devices, whose formats are
// TDTFormatWin32 measured on the screen in MM_HIMETRIC, and the cache entry built on it.
//
// Contract:
// - TR2DTTextWin32 creates one TDTFormatWin32 per distinct state on the reference device context set
//   with SetDC; a context in MM_HIMETRIC makes twips convert by 1.764 (hundredths of a millimetre).
//   GetFont (pure here) gives the GDI font of a character format and its height in device units.
// - TR2DTTextWin32Font converts on the screen context (GetDC of no window) switched to MM_HIMETRIC for
//   the conversion and put back afterwards. It owns the GDI fonts of its font map (found by the CRC-32
//   of the font key, then by the key's bytes) until it is reset or destroyed, because its formats draw
//   with them for the whole life of the text. A file that cannot be read shows its messages in "Arial"
//   (a 700-unit font measured at height 606 on the device context the entry was made for): the font
//   comes from the device's font cache when one is given (the cache must outlive the entry), otherwise
//   the entry makes and owns it.
// - Win32RtfFactory(dc, fonts) makes the entries of a device's TR2DTTextCache.
#pragma once

#include "canvas/text/THashedKeyMap.h"
#include "canvas/text/TR2DTText.h"
#include "canvas/text/TR2DTTextCache.h"
#include "canvas/text/TR2DTTextFile.h"
#include "platform/WinGdi.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class TFontCache;

class TR2DTTextWin32 : public TR2DTText {
public:
    static constexpr double HimetricPerTwip = 1.764;

    TDTFormatTabbed* CreateFormat(const TRTFCharFormat* charFormat, std::ostream& errors) override;
    int ConvertUnits(int64_t value) override { return ScaleUnits(value, unitFactor_); }
    virtual HFONT GetFont(const TRTFCharFormat* charFormat, int* height, std::ostream& errors) = 0;

    void SetDC(HDC dc);
    HDC ReferenceDC() const { return dc_; }
    double UnitFactor() const { return unitFactor_; }

private:
    HDC dc_ = nullptr;
    double unitFactor_ = 1.0;
};

class TR2DTTextWin32Font : public TR2DTTextWin32, public TR2DTTextFile {
public:
    // dc: the device context the error text is measured on (the device's), not owned.
    // fonts: the device's font cache for the error text's font, or null; not owned.
    explicit TR2DTTextWin32Font(HDC dc = nullptr, TFontCache* fonts = nullptr)
        : deviceDC_(dc), fontCache_(fonts) {}
    ~TR2DTTextWin32Font() override;
    TR2DTTextWin32Font(const TR2DTTextWin32Font&) = delete;
    TR2DTTextWin32Font& operator=(const TR2DTTextWin32Font&) = delete;

    void Load(const char* fileName) override;
    HFONT GetFont(const TRTFCharFormat* charFormat, int* height, std::ostream& errors) override;
    void BeginConvert() override;
    void EndConvert() override;

    int FontCount() const { return fonts_.Count(); }

private:
    void ResetAll();

    HDC deviceDC_;
    TFontCache* fontCache_;
    HDC screen_ = nullptr;
    int savedMapMode_ = 0;
    THashedKeyMap<HFONT> fonts_; // font key -> owned font
    HFONT errorFont_ = nullptr;  // owned only when there is no font cache
    std::string scratchKey_;
};

TR2DTTextCache::Factory Win32RtfFactory(HDC dc, TFontCache* fonts = nullptr);
