/*
 * Builds a text as one byte per cell beside a list of format runs, then breaks it into lines one
 * call at a time. Appending opens a run only where the format changes, and both layout passes walk
 * those runs with a forward cursor. The first pass finds where the line ends and how wide it is;
 * the second, made only with a canvas, places the characters using the first pass's offset, tab
 * stops and justification step. A caller continues from the returned next cell until it is -1, and
 * all formats must be added before cells that name them.
 */
#include "canvas/text/TDTText.h"

#include "canvas/text/TDTCanvas.h"
#include "canvas/text/TDTFormat.h"
#include "core/EscapeChar.h"
#include "core/SaturatingInt.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace {

void Rule(std::ostream& os) {
    os << std::string(53, '=') << '\n';
}

std::ostream& Char(std::ostream& os, uint16_t c) {
    return EscapeChar(os, c);
}

} // namespace

// The format of cell after cell, for the layout's forward walks: each step costs what a run change does.
class TDTText::RunCursor {
public:
    RunCursor(const TDTText& text, int first) : runs_(text.runs_) {
        // Finds the first run starting after the cell and steps back one: with starts 0, 5 and 9,
        // cell 5 stops at 9 and so yields the second run. At least one run must exist, or the
        // subtraction would wrap below zero.
        auto it = std::upper_bound(runs_.begin(), runs_.end(), first,
                                   [](int i, const Run& r) { return i < r.start; });
        run_ = size_t(it - runs_.begin()) - 1;
    }
    // The format of cell i; i must not go below the cell the cursor was made on.
    uint16_t At(int i) {
        while (run_ + 1 < runs_.size() && runs_[run_ + 1].start <= i)
            ++run_;
        return runs_[run_].format;
    }

private:
    const std::vector<Run>& runs_;
    size_t run_;
};

TDTText::~TDTText() {
    Clear();
}

int TDTText::AddFormat(TDTFormat* format, bool owned) {
    if (formats_.size() >= size_t(MaxFormats))
        return -1;
    formats_.push_back({format, owned});
    return int(formats_.size()) - 1;
}

// Costs a binary search on each call, which is why the layout loops keep a RunCursor instead.
uint16_t TDTText::FormatAt(int i) const {
    return RunCursor(*this, i).At(i);
}

// Must run before the cells are stored, because the run's start is the current cell count.
void TDTText::StartRun(uint16_t format) {
    if (runs_.empty() || runs_.back().format != format)
        runs_.push_back({int32_t(chars_.size()), format});
}

void TDTText::Append(uint8_t c, uint16_t format) {
    StartRun(format);
    chars_.push_back(c);
}

void TDTText::AppendText(const char* text, int formatIndex) {
    if (!text || formatIndex < 0 || formatIndex >= FormatCount())
        return;
    // One allocation for the whole text (growing geometrically, so that many short appends stay linear).
    const size_t wanted = chars_.size() + std::strlen(text);
    if (wanted > chars_.capacity())
        chars_.reserve(std::max(wanted, 2 * chars_.capacity()));
    const uint16_t format = uint16_t(formatIndex);
    const size_t length = wanted - chars_.size();
    // An empty text must not reach StartRun: a run without cells would share its start with the
    // next one.
    if (length == 0)
        return;
    // Without carriage returns (nearly every text) the bytes are the cells as they stand, in one run.
    if (!std::memchr(text, '\r', length)) {
        StartRun(format);
        chars_.insert(chars_.end(), reinterpret_cast<const uint8_t*>(text),
                      reinterpret_cast<const uint8_t*>(text) + length);
        return;
    }
    // Cells go in one by one here, so a text made only of carriage returns opens no run.
    for (const char* p = text; *p; ++p)
        if (*p != '\r')
            Append(static_cast<unsigned char>(*p), format);
}

bool TDTText::AppendCell(uint16_t c, int formatIndex) {
    if (c == 13 || c > 0xFF || formatIndex < 0 || formatIndex >= FormatCount())
        return false;
    Append(uint8_t(c), uint16_t(formatIndex));
    return true;
}

void TDTText::Empty() {
    for (FormatEntry& e : formats_)
        if (e.owned)
            delete e.format;
    formats_.clear();
    chars_.clear();
    runs_.clear();
}

void TDTText::Clear() {
    Empty();
    // Clearing a vector keeps its capacity; swapping with an empty temporary gives the memory
    // back.
    std::vector<FormatEntry>().swap(formats_);
    std::vector<uint8_t>().swap(chars_);
    std::vector<Run>().swap(runs_);
}

void TDTText::LineLayout(int start, int x, int y, int width, TDTCanvas* canvas, TDTLine* line,
                         const TDTLayoutOptions* options) const {
    static const TDTLayoutOptions none;
    if (!options)
        options = &none;
    std::ostream* trace = options->trace;
    if (trace) {
        Rule(*trace);
        *trace << "  VOVODEZI LAYOUT START\n";
        Rule(*trace);
    }
    line->Reset();
    line->x = x;
    line->y = y;
    if (options->rotation != 0) {
        // The angle is computed with this constant, not a more exact pi, as the stored layouts were.
        const double angle = options->rotation / 1800.0 * 3.141592;
        line->sin = std::sin(angle);
        line->cos = std::cos(angle);
    }
    if (width < 0)
        width = 0;
    const int count = CellCount();
    // This early result still carries the origin and rotation set above, and the canvas is not
    // called. The run cursors below rely on the check, since they need an existing cell.
    if (start < 0 || start >= count)
        return;
    if (trace)
        *trace << "TDTText::LineLayout START X=" << x << " Y=" << y << " Width=" << width << '\n';
    const bool wrap = width != INT_MAX;
    // The format of the line's first cell decides the alignment for the whole line; later runs
    // have no say.
    const int alignment = wrap ? Format(FormatAt(start))->Alignment() : TDTFormat::AlignLeft;

    // Measuring.
    int64_t px = 0;
    uint16_t prev = 0;
    int breakCell = -1;
    int64_t breakWidth = 0;
    bool breakSoft = false;
    bool seenNonBlank = false;
    std::vector<int> tabs;
    int maxAscent = 0;
    int maxDescent = 0;
    int gap = 0;
    int64_t overflow = 0;
    int lineEnd = count;
    bool hardEnd = true;
    bool softBreak = false;
    // A run of cells in one format adds nothing to the line's ascent, descent and gap after its first
    // cell: the maxima are already taken and the gap test sees the same descent again.
    uint16_t measured = NoFormat;
    const TDTFormat* f = nullptr;
    RunCursor measuring(*this, start);
    for (int i = start; i < count; ++i) {
        const uint16_t c = chars_[size_t(i)];
        // Metrics are taken before the width test, so a cell that turns out not to fit can still
        // raise the line's height.
        if (const uint16_t format = measuring.At(i); format != measured) {
            measured = format;
            f = Format(measured);
            maxAscent = std::max(maxAscent, f->Ascent());
            maxDescent = std::max(maxDescent, f->Descent());
            if (f->LineGap() > maxDescent)
                gap = f->LineGap();
        }
        if (c == LineEnd) {
            if (trace) {
                *trace << "CALC " << i << ": [";
                Char(*trace, c) << "] Offset=" << px << '\n';
            }
            // The line end belongs to this line, and hardEnd stays true, so the line is not
            // justified.
            lineEnd = i + 1;
            break;
        }
        // Only the first blank after a non-blank is a candidate, so leading blanks never give a
        // break. A soft hyphen also needs room for its visible hyphen: at 960 of 1000, a hyphen 50
        // wide would reach 1010 and is passed over.
        if (wrap && seenNonBlank && IsBlank(c) && !IsBlank(prev)) {
            const int w = c == SoftHyphen ? f->CharWidth('-') : 0;
            if (px + w <= width) {
                breakCell = i;
                breakWidth = px + w;
                breakSoft = c == SoftHyphen;
            }
        }
        const int charWidth = f->CharWidth(c);
        const int kern = prev != 0 ? f->Kerning(prev, c) : 0;
        int64_t a = 0;
        if (c == Tab) {
            // A tab moves the pen at once and leaves the advance at 0, so the width test below
            // sees the stop itself.
            px = f->NextTab(SaturateToInt(px));
            if (canvas)
                tabs.push_back(SaturateToInt(px));
        } else if (c != SoftHyphen) {
            a = int64_t(charWidth) + kern;
        }
        if (trace) {
            *trace << "CALC Format=" << static_cast<const void*>(f) << " " << i << ": [";
            Char(*trace, c) << "] Prev=[";
            Char(*trace, prev) << "] Offset=" << px << " Width=" << a << " CharWidth=" << charWidth
                               << " Kern=" << kern << '\n';
        }
        if (wrap && px + a > width) {
            // Going back to the last break also restores the width measured there, dropping the
            // part of the word already added.
            if (breakCell >= 0) {
                px = breakWidth;
                softBreak = breakSoft;
                lineEnd = breakCell;
                hardEnd = false;
                break;
            }
            // With no break point the word is split before this cell. Under keepWords a non-blank
            // stays, and the next blank beyond the width ends the line.
            if (!options->keepWords || IsBlank(c)) {
                lineEnd = i;
                hardEnd = false;
                break;
            }
        }
        px += a;
        if (options->keepWords && px > width && alignment == TDTFormat::AlignLeft)
            overflow = px;
        if (!IsBlank(c))
            seenNonBlank = true;
        prev = c;
    }

    // Ending the line.
    int next = -1;
    // Blanks after the break belong to neither line. A line end is not blank, so a second one in a
    // row starts an empty line of its own.
    for (int i = lineEnd; i < count; ++i) {
        if (!IsBlank(chars_[size_t(i)])) {
            next = i;
            break;
        }
    }
    if (next == start)
        next = -1; // the line took no cell: it would start here again for ever
    line->next = next;
    line->width = alignment != TDTFormat::AlignLeft ? width : SaturateToInt(px);
    line->height = SaturateToInt(int64_t(maxAscent) + maxDescent);
    line->gap = gap;
    line->overflow = SaturateToInt(overflow);
    // Under keepWords the text can be wider than the line, and the offset turns negative: 1100 in
    // 1000 gives -50 when centred.
    if (alignment == TDTFormat::AlignCenter)
        line->offset = SaturateToInt((width - px) / 2);
    else if (alignment == TDTFormat::AlignRight)
        line->offset = SaturateToInt(width - px);
    int64_t step = 0;
    int64_t rest = 0;
    int printable = 0;
    for (int i = start; i < lineEnd; ++i) {
        const uint16_t c = chars_[size_t(i)];
        if (c != Tab && c != SoftHyphen)
            ++printable;
    }
    if (softBreak)
        ++printable;
    // The slack goes between all printable characters, spaces included. For width 1000, text 925
    // and 8 characters, 75 over 7 gaps gives step 10 and rest 5, so the first five characters
    // advance one unit more. Requiring two characters keeps the divisor above zero.
    if (alignment == TDTFormat::AlignJustify && !hardEnd && printable >= 2 && px <= width) {
        step = (width - px) / (printable - 1);
        rest = width - (printable - 1) * step - px;
    }
    if (trace) {
        *trace << "TDTText::LineLayout PRINTING X=" << x << " Y=" << y << '\n';
        *trace << "  Width............:" << line->width << '\n';
        *trace << "  Offset...........:" << line->offset << '\n';
        *trace << "  IncrementalOffset:" << step << '\n';
        *trace << "  IncrementalRest..:" << rest << '\n';
        *trace << "  PrintableChars...:" << printable << '\n';
    }

    // Drawing.
    if (canvas) {
        int64_t p = line->offset;
        uint16_t current = NoFormat;
        TDTFormat* drawn = nullptr;
        int top = 0;
        prev = 0;
        size_t tab = 0;
        // A soft break stops on the hyphen cell itself, which must be visited for its hyphen to be
        // drawn.
        const int last = std::min(count, softBreak ? lineEnd + 1 : lineEnd);
        RunCursor drawing(*this, start);
        for (int i = start; i < last; ++i) {
            if (const uint16_t format = drawing.At(i); format != current) {
                current = format;
                drawn = Format(current);
                canvas->SelectFont(drawn, line);
                // Lowers smaller fonts onto a common baseline: with a largest ascent of 800, a
                // font of ascent 500 starts 300 below y.
                top = SaturateToInt(int64_t(y) + maxAscent - drawn->Ascent());
            }
            const uint16_t c = chars_[size_t(i)];
            if (c == LineEnd)
                continue;
            int rx = 0;
            int ry = 0;
            // Only the soft hyphen the line broke at becomes visible; the others take no space.
            if (c == SoftHyphen) {
                if (softBreak && i == lineEnd) {
                    if (trace) {
                        *trace << "PRNT " << i << ": [";
                        Char(*trace, c) << "] Offset=" << p << '\n';
                    }
                    line->Rotate(SaturateToInt(x + p), top, &rx, &ry);
                    canvas->WriteChar(rx, ry, '-', line);
                }
                continue;
            }
            if (c == Tab) {
                // Replays the measured stops in order, as a pen moved by justification could
                // otherwise pick a different stop.
                if (tab < tabs.size())
                    p = tabs[tab++];
                prev = 0;
                continue;
            }
            const int charWidth = drawn->CharWidth(c);
            const int kern = prev != 0 ? drawn->Kerning(prev, c) : 0;
            if (trace) {
                *trace << "PRNT " << i << ": [";
                Char(*trace, c) << "] Prev=[";
                Char(*trace, prev) << "] Offset=" << p << " CharWidth=" << charWidth << " Kern=" << kern
                                   << " Remaining IncrementalRest=" << rest << '\n';
            }
            line->Rotate(SaturateToInt(x + p), top, &rx, &ry);
            canvas->WriteChar(rx, ry, c, line);
            p += int64_t(charWidth) + kern + step;
            if (rest > 0) {
                ++p;
                --rest;
            }
            prev = c;
        }
        canvas->EndRun(line);
    }
    if (trace)
        Rule(*trace);
}
