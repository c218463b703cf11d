// TRecordingBCCanvas: a barcode canvas that records what the coders ask of it, for tests.
//
// Contract: every call appends one line to Calls() ("Prepare 0", "SetFont 250 0 1", "FillQuad 1 (0,0)
// (100,0) (100,700) (0,700)", "Char (0,700) 1200 65", "TextOut (0,700) [AB]"); filled quads are also
// kept as their bounding boxes in Bars(). Prepare sets the settings' scales to xScale and yScale;
// SetFont answers textHeight.
#pragma once

#include "canvas/barcode/TBCCanvas.h"

#include <string>
#include <vector>

class TRecordingBCCanvas : public TBCCanvas {
public:
    struct Bar {
        int x1, y1, x2, y2; // bounding box of a filled quad
    };

    void Prepare(TBCSettings* settings) override;
    int SetFont(int size, int rotation, bool isExplicit) override;
    void FillQuad(const TBCPoint points[4], bool filled) override;
    void WriteCenteredChar(int x, int y, int cellWidth, int character) override;
    void TextOut(int x, int y, const char* text) override;

    const std::vector<std::string>& Calls() const { return calls_; }
    const std::vector<Bar>& Bars() const { return bars_; }
    // The lines whose text starts with prefix.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
    // The smallest box holding every corner of every quad, filled or not: {minX, minY, maxX, maxY}.
    Bar Extent() const;

    double xScale = 1.0;
    double yScale = 1.0;
    int textHeight = 300;

private:
    std::vector<std::string> calls_;
    std::vector<Bar> bars_;
    bool anyQuad_ = false;
    Bar extent_{0, 0, 0, 0};
};
