/*
 * Walks a text down a rectangle, one line at a time. Each line is first measured with no canvas
 * and laid out again with the caller's canvas only once its height is known to fit, so nothing is
 * drawn for the line that stops the block. The next cell of one line is the start of the following
 * one, until -1 ends the text.
 */
#include "canvas/text/LayOutRtfBlock.h"

#include <algorithm>
#include <cstdint>

#include "canvas/text/TDTLine.h"
#include "canvas/text/TDTText.h"

TRect LayOutRtfBlock(const TDTText& text, const TRect& rect, int startCharId, TDTCanvas* canvas,
                     int* lastCharId) {
    const TDTLayoutOptions options;
    const int x = PlainCoord(rect.p1.x);
    const int top = PlainCoord(rect.p1.y);
    const int width = PlainCoord(rect.p2.x) - x;
    const int64_t available = int64_t(PlainCoord(rect.p2.y)) - top;
    int64_t u = 0;
    int64_t occupied = 0;
    int widest = 0;
    int last = startCharId;
    TDTLine line;
    for (int start = startCharId;;) {
        const int y = static_cast<int>(std::clamp<int64_t>(top + u, INT32_MIN, INT32_MAX));
        text.LineLayout(start, x, y, width, nullptr, &line, &options);
        // The gap below the line is not counted: with 1000 available, u at 600 and a height of
        // 400, the line still fits.
        if (line.height + u > available)
            break; // this line does not fit: the caller continues from it on the next page
        widest = std::max(widest, line.width);
        if (canvas)
            text.LineLayout(start, x, y, width, canvas, &line, &options);
        occupied = u + line.height;
        if (line.next == -1) {
            last = -1;
            break;
        }
        u += line.height + line.gap;
        start = line.next;
        last = start;
    }
    if (lastCharId)
        *lastCharId = last;
    TRect used;
    used.p1 = rect.p1;
    if (rect.p1.x != BadValue)
        used.p2.x = static_cast<int32_t>(std::clamp<int64_t>(int64_t(x) + widest, INT32_MIN, INT32_MAX));
    if (rect.p1.y != BadValue)
        used.p2.y = static_cast<int32_t>(std::clamp<int64_t>(top + occupied, INT32_MIN, INT32_MAX));
    return used;
}
