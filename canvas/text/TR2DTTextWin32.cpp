/*
 * Supplies the GDI fonts and measured formats for an RTF conversion on the screen context.
 * BeginConvert borrows that context and sets the twip factor through SetDC; for each new state
 * CreateFormat asks GetFont, which looks in fonts_ before creating a font, and measures a format
 * with it; EndConvert gives the context back. The formats refer to fonts the entry owns, so the
 * text is cleared before the fonts are deleted, on a reload as well as in the destructor.
 */
#include "canvas/text/TR2DTTextWin32.h"

#include "canvas/TFontCache.h"
#include "canvas/text/TDTFormatWin32.h"
#include "core/TCrc32.h"
#include "core/Win32ErrorText.h"
#include "platform/WinUser.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

int TakeFirstFont(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM data) {
    auto* found = reinterpret_cast<std::pair<bool, LOGFONTA>*>(data);
    found->first = true;
    found->second = *font;
    // Zero ends the enumeration, so the first match is the one kept.
    return 0;
}

} // namespace

void TR2DTTextWin32::SetDC(HDC dc) {
    dc_ = dc;
    // Any other context, null included, leaves the factor as it was: 1.0 at first, and still 1.764
    // after EndConvert passes null.
    if (dc && GetMapMode(dc) == MM_HIMETRIC)
        unitFactor_ = HimetricPerTwip;
}

TDTFormatTabbed* TR2DTTextWin32::CreateFormat(const TRTFCharFormat* charFormat, std::ostream& errors) {
    int height = 0;
    HFONT font = GetFont(charFormat, &height, errors);
    if (!font)
        return nullptr;
    auto format = std::make_unique<TDTFormatWin32>();
    // When measuring fails only the format is deleted; the font stays with whoever GetFont took it
    // from.
    if (!format->Initialize(dc_, font, height, &errors, false, nullptr))
        return nullptr;
    return format.release();
}

TR2DTTextWin32Font::~TR2DTTextWin32Font() {
    DTText().Clear(); // the formats go before the fonts they hold
    ResetAll();
}

void TR2DTTextWin32Font::ResetAll() {
    Reset();
    // The map drops only the handle values, so the fonts are deleted before it is cleared.
    for (const auto& e : fonts_.Entries())
        DeleteObject(e.value);
    fonts_.Clear();
    // Stays null when the font came from the font cache, so a font of the cache is not deleted
    // here.
    if (errorFont_)
        DeleteObject(errorFont_);
    errorFont_ = nullptr;
}

void TR2DTTextWin32Font::Load(const char* fileName) {
    LoadWith(
        *this, fileName,
        [this] {
            // LoadWith clears the text only after this reset, which would be too late for the
            // formats using these fonts.
            DTText().Clear();
            ResetAll();
        },
        [this](std::ostream& errors) -> TDTFormat* {
            // An entry made without a device measures its message on the screen, so it still shows.
            HDC screen = deviceDC_ ? nullptr : GetDC(nullptr);
            if (screen)
                SetMapMode(screen, MM_HIMETRIC);
            HDC dc = screen ? screen : deviceDC_;
            HFONT font = nullptr;
            if (fontCache_) {
                font = fontCache_->GetFont(dc, 700, 0, 0, 0, false, false, 0, "Arial");
            } else {
                LOGFONTA request{};
                request.lfHeight = 700;
                std::strcpy(request.lfFaceName, "Arial");
                font = errorFont_ = CreateFontIndirectA(&request);
            }
            auto* format = new TDTFormatWin32();
            format->Initialize(dc, font, 606, &errors, false, nullptr);
            if (screen)
                ReleaseDC(nullptr, screen);
            return format;
        });
}

HFONT TR2DTTextWin32Font::GetFont(const TRTFCharFormat* cf, int* height, std::ostream& errors) {
    HDC dc = ReferenceDC();
    // A result of 0 means the mode could not be set, so there is none to restore; otherwise both
    // exits below put it back.
    const int previousMode = SetMapMode(dc, MM_HIMETRIC);
    FontKey(*cf, scratchKey_);
    *height = FontHeight(*cf);
    if (const HFONT* known = fonts_.Find(scratchKey_)) {
        if (previousMode)
            SetMapMode(dc, previousMode);
        return *known;
    }

    LOGFONTA request{};
    std::strncpy(request.lfFaceName, cf->fontName.c_str(), LF_FACESIZE - 1);
    // A negative height asks GDI for the character height rather than the cell height: \fs24
    // requests -423.
    request.lfHeight = -*height;
    request.lfItalic = cf->italic;
    request.lfUnderline = cf->underline;
    request.lfWeight = cf->bold ? FW_BOLD : FW_NORMAL;
    std::pair<bool, LOGFONTA> found{false, {}};
    EnumFontFamiliesExA(dc, &request, TakeFirstFont, reinterpret_cast<LPARAM>(&found), 0);
    // The match supplies the face and its character set, but in a size and style of its own, so
    // those fields are overwritten below. Without a match the request itself is used and GDI picks
    // a substitute.
    LOGFONTA font = found.first ? found.second : request;
    font.lfItalic = request.lfItalic;
    font.lfUnderline = request.lfUnderline;
    font.lfWeight = request.lfWeight;
    font.lfHeight = -*height;
    font.lfWidth = 0;
    font.lfEscapement = 0;
    font.lfOrientation = 0;
    HFONT made = CreateFontIndirectA(&font);
    if (!made)
        errors << "Error creating font " << CharFormatText(*cf) << ": " << LastErrorText();
    else
        fonts_.Insert(scratchKey_, made);
    if (previousMode)
        SetMapMode(dc, previousMode); // on failure too: the context is only borrowed
    return made;
}

void TR2DTTextWin32Font::BeginConvert() {
    screen_ = GetDC(nullptr);
    savedMapMode_ = SetMapMode(screen_, MM_HIMETRIC);
    SetDC(screen_);
}

void TR2DTTextWin32Font::EndConvert() {
    if (screen_) {
        if (savedMapMode_)
            SetMapMode(screen_, savedMapMode_);
        ReleaseDC(nullptr, screen_);
    }
    screen_ = nullptr;
    SetDC(nullptr);
}

// Each call allocates an entry that the cache takes over; the context and the font cache are
// captured as plain handles and stay the caller's.
TR2DTTextCache::Factory Win32RtfFactory(HDC dc, TFontCache* fonts) {
    return [dc, fonts]() -> TR2DTTextFile* { return new TR2DTTextWin32Font(dc, fonts); };
}
