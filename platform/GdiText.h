// GdiText: a font as realised on a device context: its face, its size in logical units, its metrics and
// widths, and how a run of text is laid out and drawn. The text functions (platform/WinGdiText.cpp) sit
// on it.
//
// Contract:
// - RealizeFont resolves the font selected into a context: the face once per font object (kept in it),
//   the em size per call from lfHeight (negative: the character height; positive: the cell height, i.e.
//   ascent plus descent; 0: 12 points of the device) in the context's logical units, or for a stock font
//   in pixels of a 96-dpi screen (the default font is 12 points on a printer as on the screen). False
//   when the font has no usable face.
// - Widths are the face's unhinted advances scaled to the em size (and to lfWidth when given), each
//   rounded to a whole logical unit; a text's extent is the sum of its widths, so measuring a text and
//   summing its characters' widths agree. Metrics are rounded the same way.
// - DrawRun draws code points at a logical reference point with the context's text alignment, text
//   colour, background colour and mode, rotated by the font's escapement (tenths of a degree,
//   counter-clockwise as seen on the device), underlined and struck out as the font asks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/GdiFontFace.h"

struct RealizedFont {
    std::shared_ptr<GdiFontFace> face;
    LOGFONTA logFont{};
    double em = 0;     // logical units
    double xScale = 1; // lfWidth against the face's own average width
    TEXTMETRICA metric{};

    LONG Width(uint32_t codePoint) const;
    LONG Extent(const std::vector<uint32_t>& text) const;
};

bool RealizeFont(const DeviceContext& dc, RealizedFont* font);
// Metrics of a face at an em size in logical units, for realised and enumerated fonts alike.
void FillTextMetric(const DeviceContext& dc, GdiFontFace& face, const LOGFONTA& logFont, double em,
                    double xScale, TEXTMETRICA* metric);

std::vector<uint32_t> CodePointsFromAnsi(const char* text, int count);
std::vector<uint32_t> CodePointsFromWide(const WCHAR* text, int count);

// Draws text with its reference point at logical (x, y) and the given alignment. offsetX and offsetY
// move the reference point first, in logical units along the (rotated) baseline and down the (rotated)
// line, so the lines of a block stay together when the font is rotated.
void DrawRun(DeviceContext& dc, const RealizedFont& font, const std::vector<uint32_t>& text, int x, int y,
             double offsetX, double offsetY, UINT align);
