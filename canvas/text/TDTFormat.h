// TDTFormat and TDTFormatTabbed: the metrics that one run of VovoDezi text is laid out with.
//
// Contract:
// - TDTFormat is the seam between the line layout (TDTText::LineLayout) and a device's fonts: the GDI
//   formats (TDTFormatWin32) measure a GDI font, the PDF formats measure a PDF font, tests use fixed
//   metrics. Units are the caller's (hundredths of a millimetre everywhere in this program).
// - Character codes are unsigned 16-bit; 1 is the soft hyphen, 9 tab, 10 line end, 32 space.
// - A format is owned by whoever the owning TDTText or cache says (TDTText::AddFormat); Clone returns a
//   new format owned by the caller. Formats are not shared between threads.
// - TDTFormatTabbed supplies the tab stops and the alignment: custom stops (unordered, in the caller's
//   units), a default tab of 2000 and alignment 0 (left) at construction; copies of derived formats start
//   again from those defaults (see TDTFormatWin32).
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

class TDTFormat {
public:
    // Alignment values.
    static constexpr int AlignLeft = 0;
    static constexpr int AlignCenter = 1;
    static constexpr int AlignRight = 2;
    static constexpr int AlignJustify = 3;
    // Style flags.
    static constexpr int StyleBold = 1;
    static constexpr int StyleItalic = 2;
    static constexpr int StyleUnderline = 4;

    virtual ~TDTFormat() = default;

    virtual void Dump(std::ostream& os) const = 0;
    virtual int Ascent() const = 0;
    virtual int Descent() const = 0;
    virtual int LineGap() const = 0;
    virtual int CharWidth(uint16_t c) const = 0;
    // Added to the advance of `second` when it follows `first`.
    virtual int Kerning(uint16_t first, uint16_t second) const = 0;
    // The x of the next tab stop after x.
    virtual int NextTab(int x) const = 0;
    virtual int Alignment() const = 0;
    // Never null.
    virtual const char* FaceName() const = 0;
    virtual int StyleFlags() const = 0;
    // The font height the format was made for.
    virtual int Height() const = 0;
    virtual TDTFormat* Clone() const = 0;
    virtual const char* ClassName() const = 0;
};

class TDTFormatTabbed : public TDTFormat {
public:
    static constexpr int DefaultTabWidth = 2000;

    // "Default tab: " and the default tab, then " Custom tabs: " and the stops when there are any, and a
    // line end.
    void Dump(std::ostream& os) const override;
    // The smallest custom stop greater than x; otherwise the next multiple of the default tab after x
    // (saturated at the int range, x itself when the default tab is not positive).
    int NextTab(int x) const override;
    int Alignment() const override { return alignment_; }

    void SetAlignment(int alignment) { alignment_ = alignment; }
    void AddTabStop(int x) { tabStops_.push_back(x); }
    const std::vector<int>& TabStops() const { return tabStops_; }
    int DefaultTab() const { return defaultTab_; }
    void SetDefaultTab(int width) { defaultTab_ = width; }

protected:
    TDTFormatTabbed() = default;
    // Copies start with no custom stops, the default tab and left alignment.
    TDTFormatTabbed(const TDTFormatTabbed&) : TDTFormat() {}
    TDTFormatTabbed& operator=(const TDTFormatTabbed&) = delete;

private:
    std::vector<int> tabStops_;
    int defaultTab_ = DefaultTabWidth;
    int alignment_ = AlignLeft;
};
