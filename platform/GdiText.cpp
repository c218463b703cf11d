/*
 * Resolves the font selected into a context to sizes and metrics in logical units, measures text
 * with it and paints runs through Cairo. RealizeFont has to come first, since it fills the
 * RealizedFont that Width, Extent and DrawRun read. Text arrives as code points, which the two
 * CodePoints functions make from Windows-1252 bytes or UTF-16. DrawRun places glyphs by the same
 * rounded widths that Extent adds up, so drawn and measured lengths agree.
 */
#include "platform/GdiText.h"

#include <cairo.h>
#include <cmath>

#include "platform/Cp1252.h"
#include "platform/GdiFont.h"
#include "platform/GdiPaint.h"

namespace {

LONG Round(double value) {
    return LONG(std::lround(value));
}

// The resolution the stock fonts' pixel sizes are given for.
constexpr double ScreenDpi = 96;

// Logical units per device pixel vertically (a length, so positive).
double LogicalPerPixelY(const DeviceContext& dc) {
    // The scale is negative when the logical y axis points up; a zero scale falls back to 1 to
    // avoid the division.
    double scale = std::fabs(dc.ScaleY());
    return scale > 0 ? 1 / scale : 1;
}

} // namespace

LONG RealizedFont::Width(uint32_t codePoint) const {
    // An advance of 1139 units in a 2048-unit face at em 16 is 8.9, so 9.
    return Round(face->Advance(face->Glyph(codePoint)) * em * xScale / face->unitsPerEm);
}

LONG RealizedFont::Extent(const std::vector<uint32_t>& text) const {
    // Adds widths already rounded: ten characters of 8.9 units measure 90, not 89.
    LONG total = 0;
    for (uint32_t c : text)
        total += Width(c);
    return total;
}

void FillTextMetric(const DeviceContext& dc, GdiFontFace& face, const LOGFONTA& lf, double em, double xScale,
                    TEXTMETRICA* tm) {
    double perUnit = em / face.unitsPerEm;
    *tm = {};
    tm->tmAscent = Round(face.winAscent * perUnit);
    tm->tmDescent = Round(face.winDescent * perUnit);
    // Summing the rounded parts keeps height equal to ascent plus descent: 14.4 and 3.4 give 14 +
    // 3 = 17, although 17.8 would round to 18.
    tm->tmHeight = tm->tmAscent + tm->tmDescent;
    tm->tmInternalLeading = tm->tmHeight - Round(em);
    if (tm->tmInternalLeading < 0)
        tm->tmInternalLeading = 0;
    tm->tmExternalLeading = Round(face.lineGap * perUnit);
    tm->tmAveCharWidth = Round(face.averageWidth * perUnit * xScale);
    tm->tmMaxCharWidth = Round(face.maxAdvance * perUnit * xScale);
    tm->tmWeight = lf.lfWeight > 0 ? lf.lfWeight : face.weight;
    tm->tmOverhang = 0;
    tm->tmDigitizedAspectX = dc.DeviceCaps(LOGPIXELSX);
    tm->tmDigitizedAspectY = dc.DeviceCaps(LOGPIXELSY);
    // The character range of a Windows-1252 TrueType font, as Windows reports it.
    tm->tmFirstChar = 30;
    tm->tmLastChar = 255;
    tm->tmDefaultChar = 31;
    tm->tmBreakChar = 32;
    tm->tmItalic = lf.lfItalic || face.italic ? 255 : 0;
    tm->tmUnderlined = lf.lfUnderline ? 255 : 0;
    tm->tmStruckOut = lf.lfStrikeOut ? 255 : 0;
    BYTE family = lf.lfPitchAndFamily & 0xF0;
    if (face.fixedPitch)
        family = FF_MODERN;
    // TMPF_FIXED_PITCH has the reverse sense of its name in Windows: the bit is set for variable
    // pitch.
    tm->tmPitchAndFamily =
        BYTE(family | TMPF_TRUETYPE | TMPF_VECTOR | (face.fixedPitch ? 0 : TMPF_FIXED_PITCH));
    tm->tmCharSet = face.symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
}

bool RealizeFont(const DeviceContext& dc, RealizedFont* font) {
    // The cast is unchecked, so the state's font slot must hold only GdiFont objects.
    auto* object = static_cast<GdiFont*>(dc.State().font.object.get());
    if (!object)
        return false;
    // The flag is separate from the face so that a failed match is remembered too, and fontconfig
    // is not asked again on each call.
    if (!object->matched) {
        object->face = MatchFontFace(object->logFont);
        object->matched = true;
    }
    if (!object->face)
        return false;
    GdiFontFace& face = *object->face;
    const LOGFONTA& lf = object->logFont;
    // Logical units per unit of lfHeight: 1, or for a stock font the logical size of a 96-dpi pixel.
    const double unit =
        object->screenSized ? dc.DeviceCaps(LOGPIXELSY) / ScreenDpi * LogicalPerPixelY(dc) : 1;
    double em;
    if (lf.lfHeight < 0) {
        em = -double(lf.lfHeight) * unit;
    } else if (lf.lfHeight > 0) {
        int cell = face.winAscent + face.winDescent;
        // The requested height covers the whole cell, so the em is smaller: height 16 with a
        // 2560-unit cell in a 2048-unit em gives 12.8.
        em = double(lf.lfHeight) * unit * face.unitsPerEm / (cell > 0 ? cell : face.unitsPerEm);
    } else {
        // Twelve points are 16 pixels at 96 dpi, then converted to logical units.
        em = 12.0 * dc.DeviceCaps(LOGPIXELSY) / 72 * LogicalPerPixelY(dc);
    }
    double xScale = 1;
    // Stretches the average character to lfWidth: 10 asked for against a natural 8 gives 1.25.
    // Zero keeps the face's own proportions.
    if (lf.lfWidth > 0 && face.averageWidth > 0)
        xScale = lf.lfWidth / (face.averageWidth * em / face.unitsPerEm);
    font->face = object->face;
    font->logFont = lf;
    font->em = em;
    font->xScale = xScale;
    FillTextMetric(dc, face, lf, em, xScale, &font->metric);
    return true;
}

std::vector<uint32_t> CodePointsFromAnsi(const char* text, int count) {
    std::vector<uint32_t> codes;
    // A negative count would become a huge size_t, so it reserves nothing.
    codes.reserve(size_t(count > 0 ? count : 0));
    // The cast to uint8_t keeps bytes from 0x80 up in the range 128 to 255 where char is signed.
    for (int i = 0; i < count; ++i)
        codes.push_back(Cp1252ToUnicode(uint8_t(text[i])));
    return codes;
}

std::vector<uint32_t> CodePointsFromWide(const WCHAR* text, int count) {
    std::vector<uint32_t> codes;
    for (int i = 0; i < count; ++i) {
        uint32_t c = text[i];
        // Joins a surrogate pair and consumes its second half: D83D DE00 becomes 0x1F600. An
        // unpaired half is passed on as it is.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[++i]) - 0xDC00);
        codes.push_back(c);
    }
    return codes;
}

void DrawRun(DeviceContext& dc, const RealizedFont& font, const std::vector<uint32_t>& text, int x, int y,
             double offsetX, double offsetY, UINT align) {
    // Constructed before the early return, so its destructor ends the drawing on that path too.
    GdiDrawing drawing(dc);
    cairo_t* cr = drawing.cr();
    if (!cr || text.empty())
        return;
    const TEXTMETRICA& tm = font.metric;
    double sx = std::fabs(dc.ScaleX()), sy = std::fabs(dc.ScaleY());
    // The baseline direction u and the down-the-line direction v, in device pixels (y down).
    double angle = font.logFont.lfEscapement / 10.0 * M_PI / 180.0;
    double ux = std::cos(angle), uy = -std::sin(angle);
    // v is u turned a quarter clockwise on the device. At escapement 0 they are (1, 0) and (0, 1);
    // at 900, (0, -1) and (1, 0), so the text runs upwards.
    double vx = -uy, vy = ux;
    double width = font.Extent(text) * sx;
    double along = offsetX * sx, down = offsetY * sy;
    // TA_CENTER contains the TA_RIGHT bit and so serves as the mask; left alignment matches no
    // case and needs no shift.
    switch (align & TA_CENTER) {
    case TA_RIGHT:
        along -= width;
        break;
    case TA_CENTER:
        along -= width / 2;
        break;
    }
    // TA_BASELINE masks the vertical bits in the same way. Baseline alignment needs no shift
    // because down is measured to the baseline.
    switch (align & TA_BASELINE) {
    case TA_TOP:
        down += tm.tmAscent * sy;
        break;
    case TA_BOTTOM:
        down -= tm.tmDescent * sy;
        break;
    }
    // The reference point takes the signed scales, which place it on the device; the offsets use
    // absolute scales because u and v already carry their direction.
    double ox = x * dc.ScaleX() + along * ux + down * vx;
    double oy = y * dc.ScaleY() + along * uy + down * vy;
    // A quadrilateral along the baseline from a to b (baseline-relative, device pixels; up is negative).
    auto band = [&](double from, double to, double up, double below) {
        cairo_move_to(cr, ox + from * ux + up * vx, oy + from * uy + up * vy);
        cairo_line_to(cr, ox + to * ux + up * vx, oy + to * uy + up * vy);
        cairo_line_to(cr, ox + to * ux + below * vx, oy + to * uy + below * vy);
        cairo_line_to(cr, ox + from * ux + below * vx, oy + from * uy + below * vy);
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    // Filled before the glyphs, which would otherwise be covered.
    if (dc.State().bkMode == OPAQUE) {
        SetSourceColor(cr, dc.State().bkColor);
        band(0, width, -tm.tmAscent * sy, tm.tmDescent * sy);
    }

    GdiFontFace& face = *font.face;
    bool bold = font.logFont.lfWeight >= 600;
    cairo_set_font_face(cr, face.CairoFace(bold, font.logFont.lfItalic != 0));
    cairo_matrix_t matrix;
    // Cairo's positive angles turn clockwise when y points down, hence the minus sign. The scale
    // added next acts on the glyph before the rotation, so stretching follows the baseline.
    cairo_matrix_init_rotate(&matrix, -angle);
    cairo_matrix_scale(&matrix, font.em * font.xScale * sy, font.em * sy);
    cairo_set_font_matrix(cr, &matrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Unhinted outlines match the unhinted advances used for measuring.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(text.size());
    double pen = 0;
    for (uint32_t c : text) {
        // Each glyph gets an explicit position from the rounded widths instead of Cairo's own
        // advances, so the run ends where the background band and the underline do.
        glyphs.push_back({face.Glyph(c), ox + pen * ux, oy + pen * uy});
        pen += font.Width(c) * sx;
    }
    SetSourceColor(cr, dc.State().textColor);
    cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));

    double perUnit = font.em * sy / face.unitsPerEm;
    auto line = [&](double position, double thickness) {
        // Never thinner than one pixel, so that lines stay visible at small sizes.
        double t = std::max(1.0, std::round(thickness * perUnit));
        double top = std::round(position * perUnit);
        band(0, width, top, top + t);
    };
    // Set after the glyphs are shown, so it affects only the lines, which get hard edges.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    if (font.logFont.lfUnderline)
        line(face.underlinePosition, face.underlineThickness);
    // The strikeout position counts upwards from the baseline, while band takes up as negative,
    // hence the sign.
    if (font.logFont.lfStrikeOut)
        line(-face.strikeoutPosition, face.strikeoutThickness);
}
