// TBCBarSet: a linear barcode as a list of bar groups, and the one algorithm that draws such a list.
//
// Contract: a group is normally one character: its pattern letters ("B" wide bar, "b" narrow bar, "S"
// wide space, "s" narrow space, "i" inter-character gap of interSpace, or of the wide width when
// interSpace is negative; other letters are ignored) drawn left to right, and its human-readable text
// (may be empty). The set owns its groups; Encode (in the derived coders) rebuilds them. Widths are the
// settings' narrow and wide, clamped to 0 or more, so a negative module width draws nothing instead of
// bars folded backwards. The bars take the top of the symbol and the text the rest of barHeight; with no
// text to show the bars take all of it.
#pragma once

#include "canvas/barcode/TBCBarBase.h"
#include "core/TStr.h"

#include <vector>

struct TBCBarGroup {
    TStr pattern; // the letters that draw the group
    TStr text;    // its human-readable text; may be empty
};

class TBCBarSet : public TBCBarBase {
public:
    void GetSize(int* width, int* height) override;
    void Draw(TBCCanvas* canvas, int x, int y) override;
    // TypeName, then " [pattern-text]" per group ("-text" only for a group with a text).
    void Dump(std::ostream& out) override;

    // Deletes every group.
    virtual void Clear();
    // The coder's name as Dump prints it.
    virtual TStr TypeName() = 0;
    // Whether "i" letters draw a gap.
    virtual bool HasInterCharGap() { return true; }

    void AddGroup(const char* pattern, const char* text);
    const std::vector<TBCBarGroup>& Groups() const { return groups_; }

    // The width of one group, or of all of them, unscaled or scaled by xScale (each letter truncated).
    int64_t GroupWidth(const TBCBarGroup& group, bool scaled);
    int64_t TotalWidth(bool scaled);

protected:
    // Selects the text font on the canvas and returns the text height in device units; 0 (no font set)
    // when no group has a text.
    int SetTextFont(TBCCanvas* canvas);

private:
    // The width a letter advances by, scaled or not; 0 for letters that draw nothing.
    int64_t LetterWidth(char letter, bool scaled);
    void WriteGroupChars(TBCCanvas* canvas, const TBCBarGroup& group, int64_t startX, int64_t textY);

    std::vector<TBCBarGroup> groups_;
};
