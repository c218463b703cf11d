// TRTFText: the document handler of the RTF reader, with its stack of paragraph and character states,
// its font table and the page settings it reads.
//
// Contract:
// - Use as the root handler of a TRTFInterpreterParser. The first group must open with \rtf, otherwise
//   Error("Error: not a RTF file") (also at the end of a document that never had one). Groups of
//   \fonttbl go to the font table; \info, \stylesheet, \colortbl, \pict, \object, \objdata and starred
//   groups are skipped; every other group pushes a copy of the current state, which its end pops.
//   Groups nested past the interpreter's depth limit push nothing: their text stays in the state of the
//   deepest group kept, and of their words only \par and \tab act.
// - Opening the font table pushes no state, but it does fill in the current state's font name first
//   (CurrentState), so text that follows a font table without any \f is in "Arial" unless the table was
//   read before the group began.
// - Words are compared exactly. \fs without a parameter or with one of 0 or less sets 24; sizes are kept
//   within 1..MaxFontSize half-points and tab stops are kept to MaxTabStops per state, so that every
//   conversion to device units stays in range and the per-character format key stays small.
// - Text (the characters, 10 for \par, 9 for \tab) is for the derived converter; Error does nothing here.
// - The page settings are read and kept; nothing lays out with them.
#pragma once

#include "canvas/text/TRTFFontSet.h"
#include "canvas/text/TRTFInterpreterParser.h"
#include "core/TStr.h"

#include <cstdint>
#include <ostream>
#include <vector>

struct TRTFCharFormat {
    static constexpr int32_t DefaultSize = 24;

    TRTFCharFormat() = default;
    // Copies keep a null font name null (a TStr copy would make it ""): "not chosen" must survive the
    // state copies of nested groups.
    TRTFCharFormat(const TRTFCharFormat& other) { *this = other; }
    TRTFCharFormat& operator=(const TRTFCharFormat& other);

    bool bold = false;
    bool italic = false;
    bool underline = false;
    TStr fontName;              // null: not chosen yet
    int32_t size = DefaultSize; // half-points
};

struct TRTFState {
    static constexpr int32_t DefaultTab = 720;

    int32_t alignment = 0; // 0 left, 1 centre, 2 right, 3 justified
    TRTFCharFormat charFormat;
    std::vector<int32_t> tabStops; // twips, in the order read
    int32_t defaultTab = DefaultTab;
};

struct TRTFPageSettings {
    int32_t defaultTab = 720;
    int32_t paperWidth = 12240;
    int32_t paperHeight = 15840;
    int32_t marginLeft = 1800;
    int32_t marginRight = 1800;
    int32_t marginTop = 1440;
    int32_t marginBottom = 1440;
};

class TRTFText : public TRTFInterpreterGroup {
public:
    static constexpr int32_t MaxFontSize = 3276; // half-points: 1638 points
    static constexpr size_t MaxTabStops = 64;

    void ControlWord(const TStr& word, int32_t parameter) override;
    TRTFInterpreterGroup* OpenGroup(const TStr& word, int32_t parameter, bool starred) override;
    void CloseGroup() override;
    // Past the depth limit only the marks that are text (\par, \tab) act; the destinations skipped at
    // any depth are skipped there too.
    bool OpenDeepGroup(const TStr& word, int32_t parameter, bool starred) override;
    void DeepControlWord(const TStr& word, int32_t parameter) override;
    void Text(int c) override = 0;
    void EndOfDocument() override;
    void Error(const char* message) override {}

    // "FONTS:", then "  <number>: '<name>'" per font, each on its own line.
    virtual void Dump(std::ostream& os) const;
    // Page settings, rtf seen, font table and states back to their starting values.
    virtual void Reset();

    // The top state, or null when none; a null font name in it becomes the name of font 0 of the table
    // (when it has a name) or "Arial".
    TRTFState* CurrentState();

    const TRTFPageSettings& PageSettings() const { return page_; }
    const TRTFFontSet& FontTable() const { return fonts_; }
    bool RtfSeen() const { return rtfSeen_; }
    int StateCount() const { return int(states_.size()); }
    // Changes whenever the current state may have changed (a group, a word, a reset), so that a reader
    // can keep what it derived from the state until then.
    uint64_t StateVersion() const { return stateVersion_; }

private:
    // \par and \tab: a line end or a tab to Text; false for any other word.
    bool TextMark(const TStr& word);

    TRTFPageSettings page_;
    bool rtfSeen_ = false;
    TRTFFontSet fonts_;
    std::vector<TRTFState> states_;
    uint64_t stateVersion_ = 0;
};
