/*
 * Finds the installed font file for a LOGFONTA and opens it as a face with metrics, glyph lookup
 * and Cairo faces. MatchFontFace lets fontconfig rank the candidates and hands the TrueType ones
 * to GdiFontFace::Open until one opens. Open answers repeated requests from a process-wide table
 * keyed by file and index; otherwise it reads the metrics, in font units, from the FreeType face
 * and its OS/2 and hhea tables. Advance and CairoFace fill their caches on first use.
 */
#include "platform/GdiFontFace.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include <map>
#include <utility>

#include "platform/AsciiCase.h"

namespace {

// Process-wide: the FreeType library the faces are opened with, and every face opened so far. Never
// destroyed, because Cairo's font caches may still hold the faces at exit.
struct FaceTable {
    // Open holds this from lookup to insertion, so two threads asking for the same file get the
    // same face.
    std::mutex mutex;
    FT_Library library = nullptr;
    // Remembers a failed start of FreeType, so it is not tried again for each font.
    bool libraryFailed = false;
    std::map<std::pair<std::string, int>, std::shared_ptr<GdiFontFace>> faces;
};

FaceTable& Faces() {
    static auto* table = new FaceTable;
    return *table;
}

int FontconfigWeight(LONG weight) {
    // Zero means the caller does not care and counts as normal. The result is on fontconfig's own
    // scale, where 700 becomes 200.
    if (weight <= 0)
        weight = FW_NORMAL;
    return FcWeightFromOpenType(weight > 1000 ? 1000 : int(weight));
}

} // namespace

// The table keeps the faces it stores, so this runs for a face that Open rejects. Cairo's faces
// refer to face_ and are released before it.
GdiFontFace::~GdiFontFace() {
    for (cairo_font_face_t* face : cairo_)
        if (face)
            cairo_font_face_destroy(face);
    if (face_)
        FT_Done_Face(face_);
}

std::shared_ptr<GdiFontFace> GdiFontFace::Open(const std::string& file, int index) {
    FaceTable& table = Faces();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto key = std::make_pair(file, index);
    if (auto it = table.faces.find(key); it != table.faces.end())
        return it->second;
    if (!table.library && !table.libraryFailed)
        table.libraryFailed = FT_Init_FreeType(&table.library) != 0;
    if (!table.library)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(table.library, file.c_str(), index, &face) != 0)
        return nullptr;
    // From here the result owns the FreeType face, so the early return below closes it through the
    // destructor.
    std::shared_ptr<GdiFontFace> result(new GdiFontFace);
    result->face_ = face;
    result->file_ = file;
    // A face without an em size cannot scale anything: treated as not found.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        return nullptr;
    result->family_ = face->family_name ? face->family_name : "";
    result->unitsPerEm = face->units_per_EM;
    // Starting values for a font without usable OS/2 numbers. FreeType gives the descender as
    // negative below the baseline, while winDescent is a positive distance.
    result->winAscent = face->ascender;
    result->winDescent = -face->descender;
    // The line height less the cell leaves the gap; the hhea table's own figure replaces it below
    // when there is one.
    int hheaGap = face->height - (face->ascender - face->descender);
    result->maxAdvance = face->max_advance_width;
    result->fixedPitch = FT_IS_FIXED_WIDTH(face);
    result->italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    result->weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    result->underlinePosition = -face->underline_position;
    result->underlineThickness = face->underline_thickness;
    // FreeType marks an absent OS/2 table with version 0xFFFF.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF) {
        // With both values zero the cell would have no height, so the ascender and descender stay
        // in use.
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            result->winAscent = os2->usWinAscent;
            result->winDescent = os2->usWinDescent;
        }
        result->averageWidth = os2->xAvgCharWidth;
        result->weight = os2->usWeightClass;
        result->strikeoutPosition = os2->yStrikeoutPosition;
        result->strikeoutThickness = os2->yStrikeoutSize;
    }
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA)))
        hheaGap = hhea->Line_Gap;
    // Windows' external leading: what the horizontal header's line gap adds beyond the Windows cell.
    int hheaCell = face->ascender - face->descender;
    // With an ascender of 1000, a descender of -200 and a gap of 100, a Windows cell of 1260
    // leaves 100 - (1260 - 1200) = 40. A cell of 1320 would give -20, which becomes 0.
    int leading = hheaGap - ((result->winAscent + result->winDescent) - hheaCell);
    result->lineGap = leading > 0 ? leading : 0;
    if (result->averageWidth <= 0)
        result->averageWidth = result->maxAdvance / 2;
    if (result->strikeoutThickness <= 0) {
        result->strikeoutThickness = result->underlineThickness;
        result->strikeoutPosition = result->winAscent / 3;
    }
    if (result->underlineThickness <= 0)
        result->underlineThickness = result->unitsPerEm / 20;
    // Platform 3 with encoding 0 is the Microsoft symbol map. Glyph depends on this choice, so the
    // Unicode map is selected only when no symbol map exists.
    for (int i = 0; i < face->num_charmaps; ++i)
        if (face->charmaps[i]->platform_id == 3 && face->charmaps[i]->encoding_id == 0) {
            FT_Set_Charmap(face, face->charmaps[i]);
            result->symbol = true;
        }
    if (!result->symbol)
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // Only a face that passed the checks is stored; a file that failed is tried again at the next
    // request.
    table.faces.emplace(key, result);
    return result;
}

unsigned GdiFontFace::Glyph(uint32_t codePoint) const {
    // Symbol fonts usually place their characters from 0xF000 up: code 0x41 is tried as 0xF041
    // first and then as it stands.
    if (symbol)
        if (unsigned glyph = FT_Get_Char_Index(face_, 0xF000 + codePoint))
            return glyph;
    return FT_Get_Char_Index(face_, codePoint);
}

int GdiFontFace::Advance(unsigned glyph) {
    if (auto it = advances_.find(glyph); it != advances_.end())
        return it->second;
    FT_Fixed advance = 0;
    // FT_LOAD_NO_SCALE gives the advance in font units, so it needs no conversion from fixed
    // point. A glyph that cannot be measured gets the widest advance, and that answer is cached
    // too.
    int value = FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance) == 0 ? int(advance) : maxAdvance;
    advances_.emplace(glyph, value);
    return value;
}

cairo_font_face_t* GdiFontFace::CairoFace(bool bold, bool oblique) {
    // Bold and slant are synthesized only when the face lacks them: a bold request on a face of
    // weight 700 uses the plain slot 0. Slots 1, 2 and 3 are bold, oblique and both.
    bold = bold && weight < 600;
    oblique = oblique && !italic;
    cairo_font_face_t*& slot = cairo_[(bold ? 1 : 0) | (oblique ? 2 : 0)];
    if (!slot) {
        // Cairo does not take ownership of face_, which must outlive the Cairo face made here.
        slot = cairo_ft_font_face_create_for_ft_face(face_, FT_LOAD_NO_HINTING);
        unsigned synthesize =
            (bold ? CAIRO_FT_SYNTHESIZE_BOLD : 0) | (oblique ? CAIRO_FT_SYNTHESIZE_OBLIQUE : 0);
        if (synthesize)
            cairo_ft_font_face_set_synthesize(slot, synthesize);
    }
    return slot;
}

// The substitutes have the same advance widths as the fonts they replace, so text keeps its line
// lengths. Other names pass unchanged, and fontconfig finds the nearest family.
std::string FontconfigFamily(const char* face) {
    static const char* const aliases[][2] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& alias : aliases)
        if (AsciiCaseCompare(face, alias[0]) == 0)
            return alias[1];
    return face;
}

std::shared_ptr<GdiFontFace> MatchFontFace(const LOGFONTA& font) {
    // One byte longer than the field and zeroed, so a name that fills the whole field is still
    // terminated.
    char face[LF_FACESIZE + 1] = {};
    for (int i = 0; i < LF_FACESIZE && font.lfFaceName[i]; ++i)
        face[i] = font.lfFaceName[i];
    std::string family = face[0] ? FontconfigFamily(face) : "sans-serif";
    if (!FcInit())
        return nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FontconfigWeight(font.lfWeight));
    FcPatternAddInteger(pattern, FC_SLANT, font.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    // Both substitutions must come before the sort: the first applies the configured rules, the
    // second fills in what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // Asks for the untrimmed list, best match first, so the first candidate that opens is the
    // closest usable one.
    FcFontSet* candidates = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    std::shared_ptr<GdiFontFace> found;
    for (int i = 0; candidates && i < candidates->nfont && !found; ++i) {
        FcPattern* candidate = candidates->fonts[i];
        FcChar8* format = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(candidate, FC_FONTFORMAT, 0, &format) != FcResultMatch ||
            std::string(reinterpret_cast<char*>(format)) != "TrueType" ||
            FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        // Selects the face within a collection file; index stays 0 when the pattern has none.
        FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
        found = GdiFontFace::Open(reinterpret_cast<char*>(file), index);
    }
    // format and file point into the candidates' patterns, so the set is freed only after the
    // loop.
    if (candidates)
        FcFontSetDestroy(candidates);
    return found;
}
