// Fonts and text: CreateFontIndirectA, EnumFontFamiliesExA, the measuring calls, TextOut and DrawTextA.
#include "platform/WinGdi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <set>
#include <string>
#include <tuple>

#include "platform/GdiFont.h"
#include "platform/GdiText.h"
#include "platform/WinError.h"

namespace {

// The context and its realised font, or false with the last error set.
bool Realized(HDC dc, std::shared_ptr<DeviceContext>* context, RealizedFont* font) {
    *context = CheckedDC(dc);
    if (!*context)
        return false;
    // The context is already filled in when this fails, so callers must go by the return value and
    // not by the pointer.
    if (!RealizeFont(**context, font)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    return true;
}

// Both ends of the range count, so the caller's array needs last - first + 1 entries: 3 for 'a' to
// 'c'. The entry for a character is at its distance from first.
BOOL Widths(HDC dc, UINT first, UINT last, INT* widths, bool ansi) {
    std::shared_ptr<DeviceContext> context;
    RealizedFont font;
    if (!widths || last < first) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!Realized(dc, &context, &font))
        return FALSE;
    for (UINT c = first; c <= last; ++c) {
        // An ANSI code below 256 is converted from the first byte of c, which is its low byte on a
        // little-endian machine. Larger codes, and all codes of the wide call, are taken as code
        // points directly.
        uint32_t code = ansi && c < 256 ? CodePointsFromAnsi(reinterpret_cast<const char*>(&c), 1)[0] : c;
        widths[c - first] = font.Width(code);
    }
    return TRUE;
}

BOOL Extent(HDC dc, const std::vector<uint32_t>& text, SIZE* size) {
    std::shared_ptr<DeviceContext> context;
    RealizedFont font;
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!Realized(dc, &context, &font))
        return FALSE;
    size->cx = font.Extent(text);
    // The height is that of the font and doesn't depend on the text, so an empty string still
    // measures one line high.
    size->cy = font.metric.tmHeight;
    return TRUE;
}

BOOL Output(HDC dc, int x, int y, const std::vector<uint32_t>& text) {
    std::shared_ptr<DeviceContext> context;
    RealizedFont font;
    if (!Realized(dc, &context, &font))
        return FALSE;
    GdiState& s = context->State();
    // With TA_UPDATECP the current position replaces the x and y arguments. It is moved on by the
    // text's extent after drawing, so left-aligned runs from several calls follow one another.
    bool update = (s.textAlign & TA_UPDATECP) != 0;
    if (update) {
        x = s.position.x;
        y = s.position.y;
    }
    DrawRun(*context, font, text, x, y, 0, 0, s.textAlign);
    if (update)
        s.position.x = x + font.Extent(text);
    return TRUE;
}

// Copies a name into a fixed field, cut to leave room for the terminator.
void CopyName(void* field, size_t size, const std::string& name) {
    // size must be at least 1, or the subtraction wraps around. A 40-byte name in a 32-byte field
    // keeps 31 bytes and the terminator.
    size_t n = std::min(name.size(), size - 1);
    std::memcpy(field, name.data(), n);
    static_cast<char*>(field)[n] = 0;
}

int Length(LPCSTR text, int count) {
    // A negative count means that the text ends at its terminator, so only then must it have one.
    return count < 0 ? int(std::strlen(text)) : count;
}

// One line of a DrawTextA block: where it starts in the text and its characters after prefix handling.
struct Line {
    std::vector<uint32_t> text;
    // The extent of text in the font's units, set by whoever fills the line; alignment and
    // DT_CALCRECT rely on it.
    LONG width = 0;
};

// Splits a paragraph (no line ends in it) into lines no wider than width where it has spaces to break
// at; a word wider than the line stays whole on a line of its own, as DrawText leaves it.
void BreakWords(const RealizedFont& font, const std::vector<uint32_t>& paragraph, LONG width,
                std::vector<Line>* out) {
    size_t start = 0, n = paragraph.size();
    // An empty paragraph still gives a line, so blank lines in the text keep their height.
    if (n == 0) {
        out->push_back({});
        return;
    }
    while (start < n) {
        // lastBreak equal to start means that no usable space has been found yet.
        size_t end = start, lastBreak = start;
        LONG used = 0;
        bool broke = false;
        while (end < n) {
            LONG w = font.Width(paragraph[end]);
            if (paragraph[end] == ' ')
                lastBreak = end;
            // With characters 10 wide and a width of 50, "ab cdef" overflows at 'e' (60), and the
            // space at index 2 gives "ab" and then "cdef". A space never triggers the break
            // itself, so blanks may run past the edge. Without an earlier space the scan goes on,
            // which keeps a long word whole.
            if (used + w > width && end > start && paragraph[end] != ' ' && lastBreak > start) {
                broke = true;
                break;
            }
            used += w;
            ++end;
        }
        // Either value lies beyond start, so each round consumes some text and the loop ends.
        size_t stop = broke ? lastBreak : n;
        Line line;
        line.text.assign(paragraph.begin() + long(start), paragraph.begin() + long(stop));
        // Blanks where a line was broken are dropped; the blanks a line ends with by itself are text
        // ("Page 1 of " before a key drawn after it keeps its gap when right-aligned).
        while (broke && !line.text.empty() && line.text.back() == ' ')
            line.text.pop_back();
        // Measured again because used also counts the characters scanned after the break and the
        // blanks just removed.
        line.width = font.Extent(line.text);
        out->push_back(std::move(line));
        start = stop;
        // The blanks at the break belong to neither line, so the next one starts with a word.
        while (start < n && paragraph[start] == ' ')
            ++start;
    }
}

// The text without its prefix characters: "&x" shows x, "&&" shows one '&'.
std::vector<uint32_t> WithoutPrefixes(const std::vector<uint32_t>& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The character after the prefix is copied without being examined, so "&&&x" becomes "&x".
        // A single '&' at the very end has nothing to mark and is dropped.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        else if (text[i] == '&')
            continue;
        out.push_back(text[i]);
    }
    return out;
}

} // namespace

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A font that can't be realised isn't reported here but by the later calls that go through
    // Realized.
    return static_cast<HFONT>(RegisterGdiObject(std::make_shared<GdiFont>(*font)));
}

// Works in two passes: the fontconfig matches are collected in sorted order, then each is opened,
// filtered and passed to the callback. Returns the last callback result, 1 if no font was
// reported, or 0 for bad arguments or a failed fontconfig start.
int EnumFontFamiliesExA(HDC dc, const LOGFONTA* request, FONTENUMPROCA callback, LPARAM data, DWORD) {
    auto context = CheckedDC(dc);
    if (!context || !request || !callback) {
        // For a bad context the error from CheckedDC is left as it is.
        if (context)
            SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A name that fills the whole field has no terminator, so the length is bounded by the field.
    std::string face(request->lfFaceName, strnlen(request->lfFaceName, LF_FACESIZE));
    if (!FcInit())
        return 0;
    FcPattern* pattern = FcPatternCreate();
    // Without a face name the pattern stays empty and matches fonts of every family.
    if (!face.empty()) {
        std::string family = FontconfigFamily(face.c_str());
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    // The listed fonts carry only the properties named here, so anything read from them below has
    // to be in this list.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_FONTFORMAT, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // fontconfig lists in no particular order; Windows reports families in a stable one.
    std::set<std::tuple<std::string, std::string, int>> listed; // style, file, index
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8 *format = nullptr, *file = nullptr, *style = nullptr;
        int index = 0;
        FcPattern* f = fonts->fonts[i];
        if (FcPatternGetString(f, FC_FONTFORMAT, 0, &format) != FcResultMatch ||
            std::strcmp(reinterpret_cast<char*>(format), "TrueType") != 0 ||
            FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetString(f, FC_STYLE, 0, &style);
        FcPatternGetInteger(f, FC_INDEX, 0, &index);
        // The strings belong to the font set, so they are copied before it is destroyed. A missing
        // style becomes an empty string and a missing index stays 0.
        listed.emplace(style ? reinterpret_cast<char*>(style) : "", reinterpret_cast<char*>(file), index);
    }
    if (fonts)
        FcFontSetDestroy(fonts);

    std::set<std::tuple<std::string, int, bool>> reported; // family, weight, italic
    int result = 1;
    for (const auto& [style, file, index] : listed) {
        auto opened = GdiFontFace::Open(file, index);
        if (!opened)
            continue;
        bool symbolFont = opened->symbol;
        // DEFAULT_CHARSET accepts every font, SYMBOL_CHARSET only symbol fonts, and any other
        // character set only fonts that aren't symbol fonts.
        if (request->lfCharSet != DEFAULT_CHARSET && (request->lfCharSet == SYMBOL_CHARSET) != symbolFont)
            continue;
        // Files with the same family, weight and slant are reported once; the first in order of
        // style, file and index wins.
        if (!reported.emplace(opened->Family(), opened->weight, opened->italic).second)
            continue;
        ENUMLOGFONTEXA logFont{};
        LOGFONTA& lf = logFont.elfLogFont;
        // A caller that asked for a face gets that name back even if FontconfigFamily mapped it to
        // another family.
        CopyName(lf.lfFaceName, LF_FACESIZE, face.empty() ? opened->Family() : face);
        lf.lfWeight = opened->weight;
        lf.lfItalic = opened->italic ? 255 : 0;
        lf.lfCharSet = symbolFont ? SYMBOL_CHARSET : ANSI_CHARSET;
        lf.lfOutPrecision = 3;  // stroke precision: an outline font
        lf.lfClipPrecision = 2; // stroke clipping
        lf.lfQuality = 1;
        lf.lfPitchAndFamily = opened->fixedPitch ? (FIXED_PITCH | FF_MODERN) : VARIABLE_PITCH;
        // Reported at the default size of the context, as a cell height.
        double em =
            12.0 * context->DeviceCaps(LOGPIXELSY) / 72 / std::max(1e-9, std::fabs(context->ScaleY()));
        NEWTEXTMETRICA metric{};
        // em is 12 points in logical units: 16 at 96 pixels per inch and a scale of 1, with a
        // lower bound that prevents division by zero. The metric must be filled before the height
        // and width are taken from it.
        FillTextMetric(*context, *opened, lf, em, 1, &metric.tm);
        lf.lfHeight = metric.tm.tmHeight;
        lf.lfWidth = metric.tm.tmAveCharWidth;
        std::string full = opened->Family() + (style.empty() ? "" : " " + style);
        CopyName(logFont.elfFullName, LF_FULLFACESIZE, full);
        CopyName(logFont.elfStyle, LF_FACESIZE, style);
        CopyName(logFont.elfScript, LF_FACESIZE, symbolFont ? "Symbol" : "Western");
        // These three come straight from the face and, unlike metric.tm, aren't scaled to em.
        metric.ntmSizeEM = UINT(opened->unitsPerEm);
        metric.ntmCellHeight = UINT(opened->winAscent + opened->winDescent);
        metric.ntmAvgWidth = UINT(opened->averageWidth);
        result = callback(&lf, &metric.tm, TRUETYPE_FONTTYPE, data);
        // A callback stops the enumeration by returning 0, which then is also the result of the
        // whole call.
        if (result == 0)
            break;
    }
    return result;
}

int GetTextFaceA(HDC dc, int size, LPSTR name) {
    std::shared_ptr<DeviceContext> context;
    RealizedFont font;
    if (!Realized(dc, &context, &font))
        return 0;
    // This is the family of the face actually realised, which can differ from the name asked for.
    const std::string& family = font.face->Family();
    // A null buffer asks for the size with the terminator: 6 for "Arial".
    if (!name)
        return int(family.size()) + 1;
    if (size <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With a size of 4, "Arial" is cut to "Ari" and the result is 4, as the terminator counts.
    size_t copied = std::min(family.size(), size_t(size) - 1);
    std::memcpy(name, family.data(), copied);
    name[copied] = 0;
    return int(copied) + 1;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metric) {
    std::shared_ptr<DeviceContext> context;
    RealizedFont font;
    if (!metric) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!Realized(dc, &context, &font))
        return FALSE;
    *metric = font.metric;
    return TRUE;
}

BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, INT* widths) {
    return Widths(dc, first, last, widths, true);
}

BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, INT* widths) {
    return Widths(dc, first, last, widths, false);
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size) {
    // Unlike in DrawTextA, a negative count is an error here and doesn't ask for the terminator to
    // be searched.
    if (!text || count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Extent(dc, CodePointsFromAnsi(text, count), size);
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size) {
    if (!text || count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Extent(dc, CodePointsFromWide(text, count), size);
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
    if (!text || count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Output(dc, x, y, CodePointsFromAnsi(text, count));
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
    if (!text || count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Output(dc, x, y, CodePointsFromWide(text, count));
}

// Removes prefixes, splits the text into measured lines, and then either sizes the rectangle or
// draws. Returns the height of all lines in logical units, whether or not they fit the rectangle,
// and 0 for empty text or failure.
int DrawTextA(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
    std::shared_ptr<DeviceContext> context;
    RealizedFont font;
    if (!text || !rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!Realized(dc, &context, &font))
        return 0;
    std::vector<uint32_t> all = CodePointsFromAnsi(text, Length(text, count));
    // Done before splitting, so that lines are measured and broken by the characters that will be
    // shown.
    if (!(format & DT_NOPREFIX))
        all = WithoutPrefixes(all);
    LONG width = std::abs(rect->right - rect->left);
    std::vector<Line> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back({all, font.Extent(all)});
    } else {
        std::vector<uint32_t> paragraph;
        // Runs one step past the last character so that a final paragraph without a line end is
        // stored too. "a\n" gives one line and "a\n\n" gives two.
        for (size_t i = 0; i <= all.size(); ++i) {
            bool end = i == all.size();
            if (!end && all[i] != '\r' && all[i] != '\n') {
                paragraph.push_back(all[i]);
                continue;
            }
            if (end && paragraph.empty() && !lines.empty())
                break; // a final line end adds no empty line
            if (format & DT_WORDBREAK)
                BreakWords(font, paragraph, width, &lines);
            else
                lines.push_back({paragraph, font.Extent(paragraph)});
            paragraph.clear();
            // A carriage return and line feed together count as one line end; either one alone
            // counts as well.
            if (!end && all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n')
                ++i;
        }
    }
    // Both branches produce one empty line for empty text, which would otherwise add a line's
    // height to the result.
    if (all.empty())
        lines.clear();

    const LONG lineHeight = font.metric.tmHeight;
    const LONG height = lineHeight * LONG(lines.size());
    // Logical y grows downwards on the page in MM_TEXT, upwards in MM_HIMETRIC.
    const LONG down = context->ScaleY() < 0 ? -1 : 1;
    LONG widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    if (format & DT_CALCRECT) {
        // Left and top stay fixed. With two lines of height 16 and a top of 100, bottom becomes
        // 132, or 68 where y grows upwards.
        rect->right = rect->left + widest;
        rect->bottom = rect->top + down * height;
        return height;
    }

    double top = 0; // lines start at the rectangle's top, or lower for single lines centred or at the bottom
    LONG boxHeight = std::abs(rect->bottom - rect->top);
    if (format & DT_SINGLELINE) {
        // DT_BOTTOM wins over DT_VCENTER. In a box 40 high, a line of 16 starts at 24 or 12; a
        // line taller than the box gets a negative offset.
        if (format & DT_BOTTOM)
            top = boxHeight - height;
        else if (format & DT_VCENTER)
            top = (boxHeight - height) / 2.0;
    }
    bool clip = !(format & DT_NOCLIP);
    if (clip) {
        // IntersectClipRect can only narrow the clip, so the state is saved first and restored
        // after the last line. A return added in between would leave the caller's context clipped.
        context->SaveState();
        IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        double along = 0;
        // A line of 60 in a width of 100 starts at 20 when centred and at 40 when right-aligned. A
        // line wider than the rectangle gets a negative offset.
        if (format & DT_CENTER)
            along = (width - line.width) / 2.0;
        else if (format & DT_RIGHT)
            along = width - line.width;
        // The alignment is already in the offsets, so the context's own text alignment is not used
        // here. The offsets stay fractional, which keeps the halves from centring.
        DrawRun(*context, font, line.text, rect->left, rect->top, along, top + double(i) * lineHeight,
                TA_LEFT | TA_TOP);
    }
    if (clip)
        context->RestoreState(-1);
    return height;
}
