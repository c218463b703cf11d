/*
 * Builds the list of installed TrueType fonts from the registry and gives each one the
 * measurements needed to lay out and print its text. Load reads every usable font file's family
 * and style once and sorts the entries with CompareEntries; Find searches by halves with the same
 * comparison, so sorting and searching must keep using one order. Metrics wait for the first hit:
 * LoadMetrics runs a GDI pass whose ratios serve the trace, then a FreeType pass whose figures
 * stay. WinDescentOnAscentRatio doubles as the loaded mark, with -1 meaning not yet, while
 * unusable_ records a failure for good.
 */
#include "canvas/text/TSystemFontTable.h"

#include <algorithm>
#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "canvas/text/TrueTypeNames.h"
#include "core/ClassicLocale.h"
#include "core/TraceState.h"
#include "core/Win32ErrorText.h"
#include "platform/AsciiCase.h"
#include "platform/Cp1252.h"
#include "platform/GdiFontFace.h"
#include "platform/InstalledFontsKey.h"
#include "platform/WinError.h"
#include "platform/WinRegistry.h"
#include "platform/WinUser.h"

namespace {

// The base-14 stand-ins by family; the first family of a row is the Windows core face.
const struct TAlternativeRow {
    // Kept in lower case because AlternativeRow compares with strcmp.
    const char* families[2];
    // Indexed by the style bits: 1 is bold, 2 is italic, so the order regular, bold, italic, bold
    // italic must not change.
    const char* fonts[4];
} AlternativeRows[] = {
    {{"times new roman", "times"}, {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}},
    {{"arial", "helvetica"}, {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}},
    {{"courier new", "courier"}, {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}},
};

// The row of the core face whose metric-compatible family this is; null for none.
const TAlternativeRow* StandInRow(const char* family) {
    // The search runs backwards: each row's core face is put through FontconfigFamily and the
    // result compared with the argument. Only the first family of a row is asked, so it must
    // remain the Windows core face.
    for (const TAlternativeRow& row : AlternativeRows)
        if (AsciiCaseCompare(FontconfigFamily(row.families[0]).c_str(), family) == 0)
            return &row;
    return nullptr;
}

// The row of a lower-cased family: one of its own, or that of the core face the family stands in for.
const TAlternativeRow* AlternativeRow(const char* family) {
    for (const TAlternativeRow& row : AlternativeRows)
        for (const char* f : row.families)
            if (std::strcmp(f, family) == 0)
                return &row;
    return StandInRow(family);
}

// Masking with 3 keeps the index inside the row whatever other bits style carries: "arial" with
// style 3 gives Helvetica-BoldOblique. A family without a row gives an empty string, not null.
const char* AlternativeFont(const char* family, int style) {
    const TAlternativeRow* row = AlternativeRow(family);
    return row ? row->fonts[style & 3] : "";
}

// Registry calls return their error code directly, so the caller passes it in; GetLastError is not
// consulted. A null stream drops the message.
void Report(std::ostream* messages, const char* call, LONG code) {
    if (messages)
        *messages << call << ": " << Win32ErrorText(DWORD(code)) << std::endl;
}

bool EndsWithTrueType(const char* name) {
    static const char suffix[] = " (TrueType)";
    size_t n = std::strlen(name), s = sizeof suffix - 1;
    // The length test comes first because name + n - s would otherwise point before the string.
    // "Arial (TrueType)" has 16 characters and the suffix 11, so the comparison starts at index 5.
    // A name that is nothing but the suffix is refused.
    return n > s && AsciiCaseCompare(name + n - s, suffix) == 0;
}

// The sign tells where the entry lies relative to the key: negative when it sorts before, positive
// when after. Entry ("arial", 2) against key ("arial", 1) gives 1. Load and Find both depend on
// this direction.
int CompareEntries(const char* family, unsigned style, const TSystemFontEntry& e) {
    if (int c = AsciiCaseCompare(e.FamilyName.c_str(), family))
        return c;
    unsigned s = unsigned(e.Style);
    return s < style ? -1 : s > style ? 1 : 0;
}

// The FreeType library of the metric loads: made on the first load, kept for the process's life.
FT_Library FreeType() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        // A failed start is remembered as null and not tried again, so LoadMetrics has to test the
        // result before using it.
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

// The glyph of a character code as the GDI text shows it: Windows-1252 through Unicode, or the symbol
// charmap's private area in a symbol face.
FT_UInt GlyphOf(FT_Face face, bool symbol, int code) {
    if (symbol) {
        // Glyph 0 means the charmap lacks the code. Code 65 is looked up as 0xF041 first, then as
        // plain 65 for symbol faces that map their characters there.
        if (FT_UInt glyph = FT_Get_Char_Index(face, 0xF000 + FT_ULong(code)))
            return glyph;
        return FT_Get_Char_Index(face, FT_ULong(code));
    }
    // Code 128, for instance, is looked up as U+20AC. A character the face lacks gives glyph 0, so
    // its width becomes that of the missing-glyph shape.
    return FT_Get_Char_Index(face, Cp1252ToUnicode(uint8_t(code)));
}

// The GDI pass: the cell-to-em ratio and the descent share from the device's own metrics, and the
// LOGFONT of the entry. Only the trace keeps these ratios; the TrueType pass replaces them.
void GdiPass(TSystemFontEntry& e) {
    LOGFONTA lf{};
    // Copying at most LF_FACESIZE - 1 bytes into the zeroed structure leaves the terminating null
    // in place, also for a longer family name.
    std::strncpy(lf.lfFaceName, e.FamilyName.c_str(), LF_FACESIZE - 1);
    lf.lfWeight = (e.Style & 1) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (e.Style & 2) ? 1 : 0;
    HDC dc = GetDC(nullptr);
    TEXTMETRICA cell{}, character{};
    // GDI takes a positive height as the cell height and a negative one as the character (em)
    // height. Asking for both lets the two tmHeight values give the em-to-cell ratio: 1000 against
    // 1150 is about 0.87.
    for (LONG height : {1000, -1000}) {
        lf.lfHeight = height;
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        GetTextMetricsA(dc, height > 0 ? &cell : &character);
        // The previous font goes back first, because a font must not be deleted while it is
        // selected into a device context.
        SelectObject(dc, old);
        DeleteObject(font);
    }
    ReleaseDC(nullptr, dc);
    // The loop ends with lfHeight at -1000, so that is the height the entry keeps. It is stored
    // even when the FreeType pass later fails.
    e.LogFont = lf;
    // The metrics start as zeros, so a call that fills nothing leaves the ratio at -1 instead of
    // dividing by zero.
    if (character.tmHeight > 0)
        e.WinPositiveRatio = double(cell.tmHeight) / character.tmHeight;
    if (cell.tmAscent > 0)
        e.WinDescentOnAscentRatio = double(cell.tmDescent) / cell.tmAscent;
    if (PdfLog)
        *PdfLog << "FONTSIZE RATIO: height1=" << cell.tmHeight << " height2=" << character.tmHeight
                << std::endl;
}

// Uses PdfLog without testing it and divides by UnitsPerEm, so it may be called only with a log
// set and after the metrics are stored.
void TraceMetrics(const TSystemFontEntry& e, const char* freeTypeFamily, double oldPositive,
                  double oldDescent) {
    std::ostream& os = *PdfLog;
    ClassicLocaleScope classic(os);
    // The neg-height figure is the line height rescaled to an em of 1000 and rounded: 2355 units
    // at 2048 per em print as 1150.
    os << "FREETYPE - Family=[" << freeTypeFamily << "] units_per_EM=" << e.UnitsPerEm
       << " ascender=" << e.Ascender << " descender=" << e.Descender << " height=" << e.Height
       << " neg-height=" << int(double(e.Height) / e.UnitsPerEm * 1000 + 0.5) << std::endl;
    os << "WIDTHS:" << std::endl;
    // Rows of eight fit because CodeCount, 224, is a multiple of 8; with another count the inner
    // loop would read past Advances.
    for (int i = 0; i < TSystemFontEntry::CodeCount; i += 8) {
        os << "   ";
        for (int k = i; k < i + 8; ++k)
            os << " [" << char(TSystemFontEntry::FirstCode + k) << "]=" << e.Advances[k];
        os << std::endl;
    }
    os << "FREETYPE Updating WinPositiveRatio from Windows calculated " << oldPositive << " to TTF "
       << e.WinPositiveRatio << std::endl;
    os << "FREETYPE Updating WinDescentOnAscentRatio from Windows calculated " << oldDescent << " to TTF "
       << e.WinDescentOnAscentRatio << std::endl;
    os << "\t{" << std::endl;
    os << "\t/*name        */ \"" << e.FamilyName.c_str() << "\"," << std::endl;
    os << "\t/*unitsPerEm: */ " << e.UnitsPerEm << "," << std::endl;
    os << "\t/*yAscender:  */ " << e.Ascender << "," << std::endl;
    os << "\t/*yDescender: */ " << e.Descender << "," << std::endl;
    os << "\t/*yLineGap:   */ " << e.LineGap << "," << std::endl;
    os << "\t/*widths:     */ {" << std::endl;
    for (int i = 0; i < TSystemFontEntry::CodeCount; i += 8) {
        os << "\t\t\t";
        for (int k = i; k < i + 8; ++k)
            os << e.Advances[k] << (k + 1 < TSystemFontEntry::CodeCount ? "," : "");
        os << std::endl;
    }
    os << "}" << std::endl;
    os << "\t}," << std::endl;
}

} // namespace

const char* WindowsCoreFace(const char* family) {
    const TAlternativeRow* row = family ? StandInRow(family) : nullptr;
    return row ? row->families[0] : nullptr;
}

// INT_MAX in the metric fields and -1 in the ratios mark values that no load has filled yet.
TSystemFontEntry::TSystemFontEntry(const char* family, const char* fullPath, int style)
    : FamilyName(family), FullPath(fullPath), Style(style), UnitsPerEm(INT_MAX), Ascender(INT_MAX),
      Descender(INT_MAX), LineGap(INT_MAX), Height(INT_MAX), MaxAdvance(INT_MAX), Advances{},
      WinPositiveRatio(-1), WinDescentOnAscentRatio(-1), LogFont{} {
    // Must come before the next line, since AlternativeFont matches lower-case names only.
    FamilyName.ToLower();
    PDFAlternativeFont = AlternativeFont(FamilyName.c_str(), Style);
}

// Works at most once per entry on success, and a failure is final too: unusable_ stops every later
// call before it reaches GDI or the font file.
bool TSystemFontEntry::LoadMetrics() {
    if (unusable_)
        return false;
    if (WinDescentOnAscentRatio >= 0)
        return true;
    GdiPass(*this);
    double gdiPositive = WinPositiveRatio, gdiDescent = WinDescentOnAscentRatio;
    WinPositiveRatio = WinDescentOnAscentRatio = -1; // not loaded unless the TrueType pass succeeds

    FT_Face face = nullptr;
    if (!FreeType() || FT_New_Face(FreeType(), FullPath.c_str(), 0, &face) != 0) {
        unusable_ = true;
        return false;
    }
    int unitsPerEm = face->units_per_EM, ascender = face->ascender, descender = face->descender;
    int height = face->height;
    // The descender is negative below the baseline, so the gap is what the line height leaves
    // over: 2355 - 434 - 1854 = 67. It follows that lineGap + ascender equals height + descender,
    // here 1921.
    int lineGap = height + descender - ascender;
    // A face without an em size, or whose line is not at least a tenth of its em high, or whose ratios
    // would divide by zero or turn negative, cannot scale text: not found (a damaged horizontal header
    // would otherwise ask for text hundreds of points high, or upside down).
    if (unitsPerEm <= 0 || height < unitsPerEm / 10 || height <= 0 || lineGap + ascender <= 0) {
        FT_Done_Face(face);
        unusable_ = true;
        return false;
    }
    bool symbol = false;
    // Platform 3 with encoding 0 is the Microsoft symbol charmap. The loop runs on after a match,
    // so the last such charmap is the one set, and a face that has one is treated as a symbol face
    // even beside a Unicode charmap.
    for (int i = 0; i < face->num_charmaps; ++i)
        if (face->charmaps[i]->platform_id == 3 && face->charmaps[i]->encoding_id == 0) {
            FT_Set_Charmap(face, face->charmaps[i]);
            symbol = true;
        }
    if (!symbol)
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    UnitsPerEm = unitsPerEm;
    Ascender = ascender;
    Descender = descender;
    Height = height;
    LineGap = lineGap;
    MaxAdvance = face->max_advance_width;
    // Advances[0] belongs to code 32. FT_LOAD_NO_SCALE gives widths in font units, which is needed
    // here because no size has been set on the face; a glyph whose advance cannot be read takes
    // the face's widest.
    for (int i = 0; i < CodeCount; ++i) {
        FT_Fixed advance = 0;
        FT_UInt glyph = GlyphOf(face, symbol, FirstCode + i);
        Advances[i] =
            FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) == 0 ? int(advance) : MaxAdvance;
    }
    // Setting the ratios marks the entry as loaded, so they come after all the other metrics. With
    // 2048 units per em, height 2355 and descender -434 they are 2048 / 2355 = 0.870 and 434 /
    // 1921 = 0.226.
    WinPositiveRatio = double(UnitsPerEm) / Height;
    WinDescentOnAscentRatio = -double(Descender) / (LineGap + Ascender);
    if (PdfLog)
        TraceMetrics(*this, face->family_name ? face->family_name : "", gdiPositive, gdiDescent);
    FT_Done_Face(face);
    return true;
}

TSystemFontTable& TSystemFontTable::Instance() {
    static auto* table = new TSystemFontTable; // never destroyed: entries are read until the process ends
    return *table;
}

// Clearing destroys the entries, so pointers from Find and references from Entry are dead
// afterwards.
void TSystemFontTable::ResetForTests() {
    built_ = false;
    entries_.clear();
}

bool TSystemFontTable::Load(std::ostream* messages) {
    if (built_)
        return true;
    // Set before the work begins, so the registry is walked once whatever the outcome; a later
    // call returns true without repeating the errors. The font keys must be mounted before the
    // first key is opened below.
    built_ = true;
    MountInstalledFontKeys();
    bool ok = true;
    char data[512];
    DWORD type = 0, size = sizeof data;
    std::string systemRoot;
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0,
                            KEY_READ, &key);
    if (rc != ERROR_SUCCESS) {
        Report(messages,
               "Error executing RegOpenKeyEx (HKEY_LOCAL_MACHINE, \"SOFTWARE\\\\Microsoft\\\\Windows "
               "NT\\\\CurrentVersion\", 0, KEY_READ, &SystemRootKey)",
               rc);
        // Not fatal: values that carry a full path can still be loaded without the system folder.
        ok = false;
    } else {
        rc = RegQueryValueExA(key, "SystemRoot", nullptr, &type, reinterpret_cast<LPBYTE>(data), &size);
        if (rc != ERROR_SUCCESS) {
            Report(messages,
                   "Error executing RegQueryValueEx (SystemRootKey, \"SystemRoot\", NULL, &DataType, "
                   "(LPBYTE)Data, "
                   "&DataSize)",
                   rc);
            ok = false;
        } else {
            // A registry string need not end in a null, so the length is bounded by the size the
            // query returned.
            systemRoot.assign(data, strnlen(data, size));
        }
        RegCloseKey(key);
    }
    rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0,
                       KEY_READ, &key);
    if (rc != ERROR_SUCCESS) {
        Report(messages,
               "Error executing RegOpenKeyEx (HKEY_LOCAL_MACHINE, \"SOFTWARE\\\\Microsoft\\\\Windows "
               "NT\\\\CurrentVersion\\\\Fonts\", 0, KEY_READ, &FontsKey)",
               rc);
        return false;
    }
    for (DWORD i = 0;; ++i) {
        char name[512];
        DWORD nameSize = sizeof name;
        // Both sizes are input and output: each call overwrites them with the lengths it found, so
        // they are set back to the full buffers every round.
        size = sizeof data;
        rc = RegEnumValueA(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<LPBYTE>(data), &size);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        if (rc != ERROR_SUCCESS) {
            Report(
                messages,
                "Error executing RegEnumValue (FontsKey, i, Name, &NameSize, NULL, &DataType, (LPBYTE)Data, "
                "&DataSize)",
                rc);
            ok = false;
            // A value too long for the buffers is passed over and the walk goes on with the next
            // index. Any other error ends the walk, but the entries found so far are kept and
            // sorted.
            if (rc == ERROR_MORE_DATA)
                continue;
            break;
        }
        if (type != REG_SZ || !EndsWithTrueType(name))
            continue;
        // With the system root C:\Windows, the value "arial.ttf" becomes
        // C:\Windows/fonts/arial.ttf, while a value holding a separator is used as it stands.
        std::string file(data, strnlen(data, size));
        // A path names its folder (either separator); a bare file name is in the system's fonts folder.
        if (file.find_first_of("\\/") == std::string::npos)
            file = systemRoot + "/fonts/" + file;
        FontFileBytes bytes(file.c_str());
        if (!bytes.IsOpen())
            continue;
        std::string family, error;
        unsigned macStyle = 0;
        if (!ReadTrueTypeNames(bytes, &family, &macStyle, &error)) {
            if (messages)
                *messages << "Error reading font file " << file << ": " << error << std::endl;
            continue;
        }
        // Only the bold and italic bits are kept, so files that differ in other style bits can end
        // up with the same family and style.
        entries_.push_back(
            std::make_unique<TSystemFontEntry>(family.c_str(), file.c_str(), int(macStyle & 3)));
    }
    RegCloseKey(key);
    // CompareEntries takes the key first, so b is passed as the key and a negative result means a
    // sorts before b. Entries with equal keys stay in registry order.
    std::stable_sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
        return CompareEntries(b->FamilyName.c_str(), unsigned(b->Style), *a) < 0;
    });
    return ok;
}

// The style must match exactly; there is no fallback to a regular face. An empty table starts with
// hi at -1 and gives null.
TSystemFontEntry* TSystemFontTable::Find(const char* family, int style) {
    if (!family)
        return nullptr;
    int lo = 0, hi = int(entries_.size()) - 1;
    while (hi >= lo) {
        int mid = (lo + hi) / 2;
        TSystemFontEntry& e = *entries_[size_t(mid)];
        int c = CompareEntries(family, unsigned(style), e);
        // The first equal entry met decides. If its metrics cannot be loaded the answer is null,
        // without trying a neighbour of the same family and style.
        if (c == 0)
            return e.LoadMetrics() ? &e : nullptr;
        // The entry sorts before the key, so the search continues above it.
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}
