/*
 * Turns each canvas call into a line of text and keeps the geometry of the quads beside it, so
 * that tests can check a drawing by text or by numbers. One FillQuad call feeds up to three
 * records: the call list, the filled boxes and the running extent. Nothing is ever cleared, so
 * drawings made on the same canvas add up.
 */
#include "tests/canvas/barcode/TRecordingBCCanvas.h"

#include "canvas/barcode/TBCSettings.h"

#include <algorithm>

namespace {

std::string Point(int x, int y) {
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

} // namespace

void TRecordingBCCanvas::Prepare(TBCSettings* settings) {
    settings->xScale = xScale;
    settings->yScale = yScale;
    calls_.push_back("Prepare " + std::to_string(settings->rotation));
}

int TRecordingBCCanvas::SetFont(int size, int rotation, bool isExplicit) {
    calls_.push_back("SetFont " + std::to_string(size) + " " + std::to_string(rotation) + " " +
                     std::to_string(isExplicit ? 1 : 0));
    return textHeight;
}

void TRecordingBCCanvas::FillQuad(const TBCPoint points[4], bool filled) {
    std::string line = std::string("FillQuad ") + (filled ? "1" : "0");
    // Starting from the first corner makes the box right for corners in any order, as rotated
    // symbols may give them.
    Bar box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 0; i < 4; ++i) {
        line += " " + Point(points[i].x, points[i].y);
        box.x1 = std::min(box.x1, points[i].x);
        box.y1 = std::min(box.y1, points[i].y);
        box.x2 = std::max(box.x2, points[i].x);
        box.y2 = std::max(box.y2, points[i].y);
    }
    calls_.push_back(line);
    if (filled)
        bars_.push_back(box);
    // The first quad replaces the initial zero box; merging with it would pull the extent of a
    // symbol at (1000,500) back to (0,0).
    if (!anyQuad_) {
        extent_ = box;
        anyQuad_ = true;
    } else {
        extent_ = Bar{std::min(extent_.x1, box.x1), std::min(extent_.y1, box.y1),
                      std::max(extent_.x2, box.x2), std::max(extent_.y2, box.y2)};
    }
}

void TRecordingBCCanvas::WriteCenteredChar(int x, int y, int cellWidth, int character) {
    calls_.push_back("Char " + Point(x, y) + " " + std::to_string(cellWidth) + " " +
                     std::to_string(character));
}

void TRecordingBCCanvas::TextOut(int x, int y, const char* text) {
    calls_.push_back("TextOut " + Point(x, y) + " [" + text + "]");
}

std::vector<std::string> TRecordingBCCanvas::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    // rfind with position 0 matches only at the start of the line, so "FillQuad 1" selects just
    // the filled quads.
    for (const std::string& c : calls_)
        if (c.rfind(prefix, 0) == 0)
            out.push_back(c);
    return out;
}

TRecordingBCCanvas::Bar TRecordingBCCanvas::Extent() const {
    return extent_;
}
