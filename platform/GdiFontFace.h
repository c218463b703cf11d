// GdiFontFace: an installed TrueType face as the GDI text code uses it, and how a LOGFONTA finds one.
//
// Contract:
// - MatchFontFace asks fontconfig for the face a LOGFONTA names (family, weight, italic), after mapping
//   the Windows core faces to their metric-compatible Liberation families ("Arial" -> "Liberation Sans",
//   "Times New Roman" -> "Liberation Serif", "Courier New" -> "Liberation Mono"). Of fontconfig's
//   candidates, best first, it takes the first TrueType file that FreeType opens with a usable em size;
//   a face whose file fails to load or whose units per em are 0 is passed over. Null when no candidate
//   is usable: the font is then not found and measuring with it fails.
// - Faces are opened once per file and face index and kept, with their FreeType face and Cairo font
//   faces, until the process ends (process-wide state: the FreeType library, the face table). One
//   drawing thread: the table is guarded by a mutex, the faces are not.
// - Metrics are in font units (the OS/2 Windows ascent and descent, as Windows measures a cell height),
//   advances unhinted (FT_LOAD_NO_SCALE). Glyph looks up a code point; a symbol face (a (3,0) charmap)
//   is asked for the code in its private area (0xF000 + code) first, then as given.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/WinGdi.h"

typedef struct FT_FaceRec_* FT_Face;
typedef struct _cairo_font_face cairo_font_face_t;

class GdiFontFace {
public:
    ~GdiFontFace();
    GdiFontFace(const GdiFontFace&) = delete;
    GdiFontFace& operator=(const GdiFontFace&) = delete;

    // Opens a face of a file; null when FreeType cannot open it or it has no usable em size.
    static std::shared_ptr<GdiFontFace> Open(const std::string& file, int index);

    const std::string& File() const { return file_; }
    const std::string& Family() const { return family_; }
    FT_Face Face() const { return face_; }

    int unitsPerEm = 0;
    int winAscent = 0;  // above the baseline, positive
    int winDescent = 0; // below the baseline, positive
    int lineGap = 0;    // the external leading Windows derives from the horizontal header
    int averageWidth = 0;
    int maxAdvance = 0;
    int weight = 400;
    bool italic = false;
    bool fixedPitch = false;
    bool symbol = false;
    int underlinePosition = 0; // below the baseline, positive
    int underlineThickness = 0;
    int strikeoutPosition = 0; // above the baseline
    int strikeoutThickness = 0;

    unsigned Glyph(uint32_t codePoint) const;
    // The advance of a glyph in font units; the maximum advance when FreeType cannot read it.
    int Advance(unsigned glyph);
    // The Cairo face, emboldened and/or slanted when the face itself is not.
    cairo_font_face_t* CairoFace(bool bold, bool oblique);

private:
    GdiFontFace() = default;

    std::string file_;
    std::string family_;
    FT_Face face_ = nullptr;
    std::unordered_map<unsigned, int> advances_;
    cairo_font_face_t* cairo_[4] = {nullptr, nullptr, nullptr, nullptr};
};

// The face for a request; null when no installed face can be used.
std::shared_ptr<GdiFontFace> MatchFontFace(const LOGFONTA& font);
// The family fontconfig is asked for: the Liberation family of a Windows core face, else the face itself.
std::string FontconfigFamily(const char* face);
