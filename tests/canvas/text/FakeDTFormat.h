// Test doubles of the VovoDezi seams: a format with fixed metrics and a canvas that records what the
// layout draws.
//
// TFakeDTFormat: every character `charWidth` wide (100 unless set; "-" included), ascent 80, descent 20,
// line gap `lineGap`, no kerning unless `kernPairs` gives (first, second) -> amount. TRecordingDTCanvas
// appends one line per call: "F <face>" for SelectFont, "C <char> <x>,<y>" for WriteChar, "E" for EndRun.
#pragma once

#include "canvas/text/TDTCanvas.h"
#include "canvas/text/TDTFormat.h"
#include "canvas/text/TDTLine.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class TFakeDTFormat : public TDTFormatTabbed {
public:
    explicit TFakeDTFormat(std::string face = "fake", int lineGap = 0)
        : face_(std::move(face)), gap_(lineGap) {}

    void Dump(std::ostream& os) const override {
        os << "Fake " << face_ << ' ';
        TDTFormatTabbed::Dump(os);
    }
    int Ascent() const override { return ascent; }
    int Descent() const override { return descent; }
    int LineGap() const override { return gap_; }
    int CharWidth(uint16_t) const override { return charWidth; }
    int Kerning(uint16_t a, uint16_t b) const override {
        auto it = kernPairs.find({a, b});
        return it == kernPairs.end() ? 0 : it->second;
    }
    const char* FaceName() const override { return face_.c_str(); }
    int StyleFlags() const override { return 0; }
    int Height() const override { return ascent + descent; }
    TDTFormat* Clone() const override { return new TFakeDTFormat(*this); }
    const char* ClassName() const override { return "TFakeDTFormat"; }

    int charWidth = 100;
    int ascent = 80;
    int descent = 20;
    std::map<std::pair<uint16_t, uint16_t>, int> kernPairs;

private:
    std::string face_;
    int gap_;
};

class TRecordingDTCanvas : public TDTCanvas {
public:
    void SelectFont(TDTFormat* format, TDTLine*) override {
        calls.push_back(std::string("F ") + format->FaceName());
    }
    void WriteChar(int x, int y, uint16_t c, TDTLine*) override {
        calls.push_back("C " + std::string(1, char(c)) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void EndRun(TDTLine*) override { calls.push_back("E"); }

    // The drawn characters only, in order.
    std::string Chars() const {
        std::string s;
        for (const std::string& c : calls)
            if (c[0] == 'C')
                s += c[2];
        return s;
    }
    std::vector<std::string> calls;
};
