/*
 * Lays out a linear symbol from groups, each a string of pattern letters with the text that
 * belongs to it. LetterWidth is the one source of widths: group and total widths, the font choice
 * and the drawing position are all built on it, so they agree. Draw picks the font first, because
 * the text height decides how much of the symbol's height is left for the bars. It then sets the
 * placement offset for the whole symbol and walks the groups from left to right. Settings are read
 * at each call, so they must not change between GetSize and Draw if the two are to match.
 */
#include "canvas/barcode/TBCBarSet.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>

void TBCBarSet::Clear() {
    groups_.clear();
}

void TBCBarSet::AddGroup(const char* pattern, const char* text) {
    groups_.push_back(TBCBarGroup{pattern, text});
}

int64_t TBCBarSet::LetterWidth(char letter, bool scaled) {
    int64_t w = 0;
    switch (letter) {
    case 'B':
    case 'S':
        w = settings.wide;
        break;
    case 'b':
    case 's':
        w = settings.narrow;
        break;
    case 'i':
        if (!HasInterCharGap())
            return 0;
        // A negative interSpace asks for a gap as wide as a wide element; 0 gives no gap.
        w = settings.interSpace < 0 ? settings.wide : settings.interSpace;
        break;
    default:
        return 0;
    }
    w = std::max<int64_t>(w, 0);
    // Each letter is scaled and cut to a whole number before any summing, so totals equal the
    // steps Draw takes. At xScale 0.5 two elements of 25 advance 12 each, 24 together and not 25.
    // Negative widths become 0.
    return scaled ? std::max<int32_t>(TruncateToInt(static_cast<double>(w) * settings.xScale), 0) : w;
}

int64_t TBCBarSet::GroupWidth(const TBCBarGroup& group, bool scaled) {
    int64_t sum = 0;
    for (const char* p = group.pattern.c_str(); *p; ++p)
        sum += LetterWidth(*p, scaled);
    return sum;
}

int64_t TBCBarSet::TotalWidth(bool scaled) {
    int64_t sum = 0;
    for (const TBCBarGroup& g : groups_)
        sum += GroupWidth(g, scaled);
    return sum;
}

void TBCBarSet::GetSize(int* width, int* height) {
    // Unscaled widths are used because the result is in page units. barHeight already includes the
    // text strip, so the text adds nothing.
    RotatedSize(TotalWidth(false), settings.barHeight, width, height);
}

int TBCBarSet::SetTextFont(TBCCanvas* canvas) {
    int64_t textLength = 0;
    for (const TBCBarGroup& g : groups_)
        textLength += g.text.Length();
    // Nothing to write: no font, and the bars keep the whole height whatever fontHeight asks for.
    if (textLength == 0)
        return 0;
    int32_t size = TruncateToInt(static_cast<double>(settings.fontHeight) * settings.yScale);
    // A positive font height is used as asked; otherwise the size is derived from the bar widths,
    // and the flag passed to SetFont tells the two cases apart.
    if (size > 0)
        return canvas->SetFont(size, settings.rotation, true);
    int64_t chosen = 0;
    if (settings.textPerChar) {
        bool any = false;
        for (const TBCBarGroup& g : groups_) {
            int n = g.text.Length();
            if (n == 0)
                continue;
            int64_t perChar = GroupWidth(g, true) / n;
            // The narrowest share wins, so one font suits all groups: 120 for one character and
            // 200 for four give 120 and 50, so 50 is chosen. The any flag is needed because 0 is a
            // possible width and cannot mean "none yet".
            chosen = any ? std::min(chosen, perChar) : perChar;
            any = true;
        }
    } else {
        // The whole width is shared by all characters: 900 for 12 characters gives 75. textLength
        // is not 0 here, as that case has returned above.
        chosen = TotalWidth(true) / textLength;
    }
    return canvas->SetFont(SaturateToInt(chosen), settings.rotation, false);
}

void TBCBarSet::WriteGroupChars(TBCCanvas* canvas, const TBCBarGroup& group, int64_t startX, int64_t textY) {
    int n = group.text.Length();
    if (n == 0)
        return;
    // The group's width, its leading gap included, is divided evenly; a remainder stays unused at
    // the right end.
    int64_t cell = GroupWidth(group, true) / n;
    const char* text = group.text.c_str();
    for (int k = 0; k < n; ++k) {
        // Each cell is placed separately, so the characters follow the symbol's rotation.
        TBCPoint p = Place(startX + k * cell, textY);
        canvas->WriteCenteredChar(p.x, p.y, SaturateToInt(cell), static_cast<unsigned char>(text[k]));
    }
}

void TBCBarSet::Draw(TBCCanvas* canvas, int x, int y) {
    canvas->Prepare(&settings);
    int textHeight = settings.showText ? SetTextFont(canvas) : 0;
    int64_t fullHeight = TruncateToInt(static_cast<double>(settings.barHeight) * settings.yScale);
    // A text as tall as the whole symbol would leave no bars at all: the bars win and the text is left
    // out (the font chosen from the bar widths grows with few characters).
    if (textHeight >= fullHeight)
        textHeight = 0;
    // Bars take the upper part and the text the strip below: a height of 1000 with text of 300
    // leaves bars of 700.
    int64_t barPart = fullHeight - textHeight;
    int64_t x0 = TruncateToInt(static_cast<double>(x) * settings.xScale);
    int64_t y0 = TruncateToInt(static_cast<double>(y) * settings.yScale);
    // Must come before any Place. The upright rectangle and the target share one corner, so
    // without rotation the offset is 0.
    SetOffsetFor(x0, y0, TotalWidth(true), fullHeight, x0, y0);

    if (textHeight > 0 && !settings.textPerChar) {
        std::string line;
        for (const TBCBarGroup& g : groups_)
            line += g.text.c_str();
        // The text starts at the left end of the strip under the bars, turned with the symbol.
        TBCPoint p = Place(x0, y0 + barPart);
        canvas->TextOut(p.x, p.y, line.c_str());
    }

    int64_t cx = x0;
    for (const TBCBarGroup& g : groups_) {
        // Written before the pattern loop, while cx is still the left edge of this group.
        if (textHeight > 0 && settings.textPerChar)
            WriteGroupChars(canvas, g, cx, y0 + barPart);
        for (const char* p = g.pattern.c_str(); *p; ++p) {
            int64_t w = LetterWidth(*p, true);
            switch (*p) {
            case 'B':
            case 'b':
                // The bar is drawn from its left edge, then cx moves past it to where the next
                // element starts.
                DrawBar(canvas, cx, y0, w, barPart, true);
                cx += w;
                break;
            case 's':
                DrawBar(canvas, cx, y0, w, barPart, false);
                cx += w;
                break;
            case 'S':
                cx += w;
                DrawBar(canvas, cx, y0, w, barPart, false);
                break;
            case 'i':
                if (w > 0) {
                    cx += w;
                    DrawBar(canvas, cx, y0, w, barPart, false);
                }
                break;
            default:
                break;
            }
        }
    }
}

void TBCBarSet::Dump(std::ostream& out) {
    out << TypeName().c_str();
    for (const TBCBarGroup& g : groups_) {
        out << " [" << g.pattern.c_str();
        // A group without text prints its pattern alone, as in [bSb]; with text it prints as
        // [bSb-5].
        if (g.text.Length() > 0)
            out << '-' << g.text.c_str();
        out << ']';
    }
}
