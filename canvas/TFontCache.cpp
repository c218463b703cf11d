/*
 * Hands out GDI fonts by their attributes and makes each combination once. GetFont looks through
 * entries_ for a match; failing that, it takes a LOGFONT from the system's enumeration, overwrites
 * it with the requested values and creates the font. The new entry owns the handle and deletes it
 * when destroyed, so a returned handle stays the cache's and is valid until Clear or the cache's
 * end.
 */
#include "canvas/TFontCache.h"

#include <cstring>

#include "core/ClassicLocale.h"
#include "core/TraceState.h"
#include "platform/AsciiCase.h"

namespace {

// EnumFontFamiliesExA's callback: the first LOGFONT offered, then stop.
int TakeFirst(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM data) {
    *reinterpret_cast<LOGFONTA*>(data) = *font;
    // Zero ends the enumeration. When no font matches, this is never called and the caller's
    // LOGFONT stays all zero.
    return 0;
}

void Trace(const char* what, const TFontCacheEntry& entry) {
    if (!PlaceLog)
        return;
    *PlaceLog << what;
    entry.Dump(*PlaceLog);
    *PlaceLog << std::endl;
}

} // namespace

TFontCacheEntry::~TFontCacheEntry() {
    // GDI requires that the font is no longer selected into a device context at this point.
    DeleteObject(font);
}

void TFontCacheEntry::Dump(std::ostream& os) const {
    ClassicLocaleScope classic(os);
    const LOGFONTA& f = logFont;
    // One byte longer than the field and zeroed, so the name prints terminated even if it fills
    // lfFaceName.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, f.lfFaceName, LF_FACESIZE);
    os << "FaceName:" << face << " Height:" << f.lfHeight << " Width:" << f.lfWidth
       << " Escapement:" << f.lfEscapement << " Orientation:" << f.lfOrientation << " Weight:" << f.lfWeight
       << " Italic:" << int(f.lfItalic) << " Underline:" << int(f.lfUnderline)
       << " StrikeOut:" << int(f.lfStrikeOut) << " CharSet:" << int(f.lfCharSet)
       << " OutPrecision:" << int(f.lfOutPrecision) << " ClipPrecision:" << int(f.lfClipPrecision)
       << " Quality:" << int(f.lfQuality) << " PitchAndFamily:" << int(f.lfPitchAndFamily);
}

TFontCache::~TFontCache() {
    Clear();
}

void TFontCache::Clear() {
    entries_.clear();
}

HFONT TFontCache::GetFont(HDC dc, int height, int, int escapement, int orientation, bool italic,
                          bool underline, int weight, const char* face) {
    if (!face)
        face = "";
    // Done before the search, because entries hold the turned angles. In tenths of a degree, 900
    // becomes 2700; zero is left alone, as it would become 3600 and miss the entries stored with
    // 0.
    if (mirror && escapement != 0) {
        escapement = 3600 - escapement;
        orientation = escapement;
    }
    // Cut to LF_FACESIZE - 1 characters, the form entries are stored in, so an overlong name still
    // finds its own entry.
    char name[LF_FACESIZE] = {};
    std::strncpy(name, face, LF_FACESIZE - 1);
    for (const auto& entry : entries_) {
        const LOGFONTA& f = entry->logFont;
        // The sign of the height counts: 12 and -12 are separate fonts. The device context is not
        // compared.
        if (f.lfHeight == height && f.lfEscapement == escapement && f.lfOrientation == orientation &&
            (f.lfItalic != 0) == italic && (f.lfUnderline != 0) == underline && f.lfWeight == weight &&
            AsciiCaseCompare(f.lfFaceName, name) == 0) {
            Trace("FOUND FONT: ", *entry);
            return entry->font;
        }
    }
    LOGFONTA request{};
    request.lfCharSet = DEFAULT_CHARSET;
    std::memcpy(request.lfFaceName, name, sizeof name);
    LOGFONTA font{};
    EnumFontFamiliesExA(dc, &request, TakeFirst, LPARAM(&font), 0);
    // The height asked for, whatever its sign: a negative one is a character height of that size, never
    // the size the enumeration happened to report.
    font.lfHeight = height;
    font.lfWidth = 0;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    font.lfItalic = italic ? 1 : 0;
    font.lfUnderline = underline ? 1 : 0;
    // The enumeration may report another spelling of the face; storing the requested one lets the
    // next search match.
    std::memcpy(font.lfFaceName, name, sizeof name);
    HFONT made = CreateFontIndirectA(&font);
    // A failure leaves no entry, so the next request tries again.
    if (!made)
        return nullptr;
    entries_.push_back(std::make_unique<TFontCacheEntry>(font, made));
    Trace("CREATED FONT: ", *entries_.back());
    return made;
}

HFONT TFontCache::GetFontHandle(HDC dc, int height, int width, int escapement, int orientation, bool italic,
                                bool underline, int weight, const char* face) {
    return GetFont(dc, height, width, escapement, orientation, italic, underline, weight, face);
}
