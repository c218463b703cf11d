/*
 * Writes a page's content operators straight into libharu's stream and keeps libharu's own page
 * attributes in step, so that its functions can take over at any operator. Direct decides for each
 * operator whether this is possible; otherwise the matching trace function does the work, with its
 * checks, its errors and its log line. Operators of a text object gather in pending_ and leave it
 * when the object ends, when the buffer is full or before libharu writes something itself, which
 * keeps them in order. Bind has to name the page first. Failures are thrown through the PDF error
 * handler.
 */
#include "app/pdf/TPDFContentWriter.h"

#include <hpdf_consts.h>
#include <hpdf_error.h>
#include <hpdf_font.h>
#include <hpdf_gstate.h>
#include <hpdf_objects.h>
#include <hpdf_pages.h>
#include <hpdf_streams.h>
#include <hpdf_utils.h>

#include <cmath>
#include <cstring>

#include "app/pdf/PDFErrorHandler.h"
#include "app/pdf/PDFTrace.h"
#include "core/TraceState.h"

namespace {

// Room for the longest operator written here: six numbers and " Tm\n", or a glyph's move and show.
constexpr int LineBytes = 6 * 13 + 8;

// Adds no terminating zero; the returned end is what marks the length.
char* Put(char* out, const char* text) {
    while (*text)
        *out++ = *text++;
    return out;
}

char* PutReals(char* out, const HPDF_REAL* values, int count, const char* op) {
    for (int i = 0; i < count; ++i) {
        out = FormatPDFReal(out, values[i]);
        *out++ = ' ';
    }
    return Put(out - 1, op);
}

} // namespace

// Writes at most 12 bytes for a finite value, as in -32766.99999, and no terminating zero. With a
// space after it that makes the 13 bytes a number that LineBytes reckons with.
char* FormatPDFReal(char* out, float value) {
    // libharu's steps, in its types: the fraction is taken in single precision from the value rounded in
    // double and five digits of it are kept (a fraction that rounds up to 1 loses its carry, as there);
    // the zeros at its end and a bare point are not written.
    if (!std::isfinite(value)) {
        // Infinity and NaN go to libharu's own conversion, since NaN would pass both limits below
        // and casting it to an integer is undefined.
        char buffer[HPDF_TMP_BUF_SIZ] = {};
        const char* end = HPDF_FToA(buffer, value, buffer + HPDF_TMP_BUF_SIZ - 1);
        for (const char* p = buffer; p != end; ++p)
            *out++ = *p;
        return out;
    }
    // The limits also keep the whole part within the five digits that the branches below can
    // write.
    if (value > HPDF_LIMIT_MAX_REAL)
        value = HPDF_LIMIT_MAX_REAL;
    else if (value < HPDF_LIMIT_MIN_REAL)
        value = HPDF_LIMIT_MIN_REAL;
    if (value < 0) {
        *out++ = '-';
        value = -value;
    }
    // The 0.000005 is half a unit of the fifth decimal, for rounding: 12.345 gives whole 12 and
    // fraction 34500, written as "12.345".
    const int32_t whole = static_cast<int32_t>(value + 0.000005);
    const int32_t fraction =
        static_cast<int32_t>(static_cast<float>(value - whole + 0.000005) * 100000) % 100000;
    // Two digits at a time: whole is at most 32767, fraction five digits.
    static const char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    // v must lie in 0 to 99, as each value takes two characters of the table.
    auto pair = [&](char* at, int32_t v) { std::memcpy(at, pairs + 2 * v, 2); };
    // Pairs keep their leading zero, so an odd count of digits writes its first one alone: 305 is
    // '3' and then "05".
    if (whole < 10) {
        *out++ = static_cast<char>('0' + whole);
    } else if (whole < 100) {
        pair(out, whole);
        out += 2;
    } else if (whole < 1000) {
        *out++ = static_cast<char>('0' + whole / 100);
        pair(out, whole % 100);
        out += 2;
    } else if (whole < 10000) {
        pair(out, whole / 100);
        pair(out + 2, whole % 100);
        out += 4;
    } else {
        *out++ = static_cast<char>('0' + whole / 10000);
        pair(out, whole % 10000 / 100);
        pair(out + 2, whole % 100);
        out += 4;
    }
    if (fraction == 0)
        return out;
    *out++ = '.';
    // The fraction needs its leading zeros: 0.05 has fraction 5000, written as "05000" and then
    // shortened to "05".
    out[0] = static_cast<char>('0' + fraction / 10000);
    pair(out + 1, fraction % 10000 / 100);
    pair(out + 3, fraction % 100);
    int digits = 5;
    // Stops by itself, because a fraction of 0 has already returned and some digit here is not
    // '0'.
    while (out[digits - 1] == '0')
        --digits;
    return out + digits;
}

// With its font null a slot matches no font in use, so GlyphWidth claims it afresh and clears its
// widths.
void TPDFContentWriter::Bind(HPDF_Page page) {
    // Bytes still held belong to a text object a failure left open: that page is given up.
    pendingSize_ = 0;
    page_ = page;
    // A font of another document may sit where one of these was.
    for (TWidths& w : widths_)
        w.font = nullptr;
}

// Callers set gmode before they come here, and it decides what happens: BeginText has already
// entered the text mode, so its "BT" is held, while EndText has already left it, so its "ET" sends
// the whole object out. Path operators leave at once, so code that calls the trace functions
// directly between text objects finds nothing held back. A single piece must fit pending_, as its
// size is not checked again after the flush.
void TPDFContentWriter::Emit(HPDF_PageAttr attr, const char* from, const char* to) {
    const size_t n = static_cast<size_t>(to - from);
    if (pendingSize_ + n > sizeof pending_)
        Flush();
    std::memcpy(pending_ + pendingSize_, from, n);
    pendingSize_ += n;
    if (attr->gmode != HPDF_GMODE_TEXT_OBJECT)
        Flush();
}

void TPDFContentWriter::Flush() {
    if (pendingSize_ == 0)
        return;
    HPDF_PageAttr attr = static_cast<HPDF_PageAttr>(page_->attr);
    HPDF_Stream stream = attr->stream;
    const HPDF_UINT size = static_cast<HPDF_UINT>(pendingSize_);
    // Emptied before the write, so that a failure which throws below does not leave the same bytes
    // to be written a second time.
    pendingSize_ = 0;
    // A page's content stream is libharu's memory stream: a write that fits the buffer it fills is copied
    // there (as its HPDF_MemStream_InWrite does, byte by byte) and counted in the stream's size (as
    // HPDF_Stream_Write does). Anything else (a new buffer, an error pending) is libharu's own write.
    if (stream->type == HPDF_STREAM_MEMORY && HPDF_Error_GetCode(stream->error) == HPDF_OK) {
        const HPDF_MemStreamAttr memory = static_cast<HPDF_MemStreamAttr>(stream->attr);
        // w_ptr is null while the stream has no buffer to fill.
        if (memory->w_ptr && memory->buf_siz - memory->w_pos >= size) {
            std::memcpy(memory->w_ptr, pending_, size);
            // Pointer, position and total size have to move together, because libharu's next write
            // goes on from them.
            memory->w_ptr += size;
            memory->w_pos += size;
            stream->size += size;
            return;
        }
    }
    const HPDF_STATUS status = HPDF_Stream_Write(stream, reinterpret_cast<const HPDF_BYTE*>(pending_), size);
    // As libharu's operator: the error is reported to the handler and returned.
    if (status != HPDF_OK)
        ThrowPDFErrorOnFailure(page_->error, HPDF_CheckError(page_->error));
}

// Returns the page's attributes when the operator may be written here, or null when the caller
// must use the trace function. modes is a mask of the graphics modes in which the operator is
// allowed. An open PdfLog also gives null, since the trace functions write the log lines. Each
// null comes after a Flush, so what libharu writes next follows the held bytes.
HPDF_PageAttr TPDFContentWriter::Direct(unsigned modes) {
    if (PdfLog || !page_ || page_->header.obj_class != (HPDF_OSUBCLASS_PAGE | HPDF_OCLASS_DICT)) {
        Flush();
        return nullptr;
    }
    HPDF_PageAttr attr = static_cast<HPDF_PageAttr>(page_->attr);
    if (attr->gmode & modes)
        return attr;
    Flush();
    return nullptr;
}

void TPDFContentWriter::BeginText() {
    HPDF_PageAttr attr = Direct(HPDF_GMODE_PAGE_DESCRIPTION);
    if (!attr) {
        TraceHPDF_Page_BeginText(page_);
        return;
    }
    attr->gmode = HPDF_GMODE_TEXT_OBJECT;
    // BT starts each text object from the identity matrix, and TextOut computes its first move
    // from these values.
    attr->text_pos = HPDF_Point{0, 0};
    attr->text_matrix = HPDF_TransMatrix{1, 0, 0, 1, 0, 0};
    static const char op[] = "BT\012";
    Emit(attr, op, op + 3);
}

void TPDFContentWriter::EndText() {
    HPDF_PageAttr attr = Direct(HPDF_GMODE_TEXT_OBJECT);
    if (!attr) {
        TraceHPDF_Page_EndText(page_);
        return;
    }
    attr->text_pos = HPDF_Point{0, 0};
    attr->gmode = HPDF_GMODE_PAGE_DESCRIPTION;
    static const char op[] = "ET\012";
    Emit(attr, op, op + 3);
}

void TPDFContentWriter::SetTextMatrix(HPDF_REAL a, HPDF_REAL b, HPDF_REAL c, HPDF_REAL d, HPDF_REAL x,
                                      HPDF_REAL y) {
    HPDF_PageAttr attr = Direct(HPDF_GMODE_TEXT_OBJECT);
    // These matrices go to libharu, which refuses them. A quarter turn (a = d = 0, b = -1, c = 1)
    // passes; a = b = 0 does not. When a is 0, b and c are thus both nonzero, and TextOut divides
    // by them.
    if (!attr || ((a == 0 || d == 0) && (b == 0 || c == 0))) {
        Flush();
        TraceHPDF_Page_SetTextMatrix(page_, a, b, c, d, x, y);
        return;
    }
    const HPDF_REAL values[6] = {a, b, c, d, x, y};
    char line[LineBytes];
    char* end = PutReals(line, values, 6, " Tm\012");
    // Tm replaces the matrix instead of multiplying it, so the new values are stored as they are.
    attr->text_matrix = HPDF_TransMatrix{a, b, c, d, x, y};
    attr->text_pos = HPDF_Point{x, y};
    Emit(attr, line, end);
}

void TPDFContentWriter::SetFontAndSize(HPDF_Font font, HPDF_REAL size) {
    HPDF_PageAttr attr = Direct(HPDF_GMODE_PAGE_DESCRIPTION | HPDF_GMODE_TEXT_OBJECT);
    // Cases libharu checks for itself are left to it, so that it raises its own error. Differing
    // memory managers mean that the font belongs to another document than the page.
    if (!attr || !HPDF_Font_Validate(font) || size <= 0 || size > HPDF_MAX_FONTSIZE ||
        page_->mmgr != font->mmgr) {
        Flush();
        TraceHPDF_Page_SetFontAndSize(page_, font, size);
        return;
    }
    // The font's name in the page's resources (entered there on its first use, as libharu does).
    const char* name = HPDF_Page_GetLocalFontName(page_, font);
    if (!name) {
        Flush();
        HPDF_RaiseError(page_->error, HPDF_PAGE_INVALID_FONT, 0);
        ThrowPDFErrorOnFailure(page_->error, HPDF_PAGE_INVALID_FONT);
    }
    // libharu's names are short and plain ("F1"); any other is written by libharu's own escaping.
    const size_t length = std::strlen(name);
    // The limit also bounds what the name can take up in line below.
    bool plain = length < HPDF_LIMIT_MAX_NAME_LEN;
    for (size_t i = 0; plain && i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        plain = !HPDF_NEEDS_ESCAPE(c);
    }
    if (!plain) {
        Flush();
        TraceHPDF_Page_SetFontAndSize(page_, font, size);
        return;
    }
    char line[LineBytes + HPDF_LIMIT_MAX_NAME_LEN];
    char* end = line;
    *end++ = '/';
    end = Put(end, name);
    *end++ = ' ';
    end = FormatPDFReal(end, size);
    end = Put(end, " Tf\012");
    // TextOut and GlyphWidth read the font from here, and TDTCanvasPDF::SelectFont compares with
    // it to skip a font already set, so a stale value would leave texts in the wrong font.
    attr->gstate->font = font;
    attr->gstate->font_size = size;
    attr->gstate->writing_mode = static_cast<HPDF_FontAttr>(font->attr)->writing_mode;
    Emit(attr, line, end);
}

// Measures each character once per font, size and spacing. The slot used last is tried first, then
// the others; if none matches, slots are taken over in turn, regardless of how recently they were
// used.
HPDF_REAL TPDFContentWriter::GlyphWidth(HPDF_PageAttr attr, unsigned char c) {
    const HPDF_GState g = attr->gstate;
    auto matches = [&](const TWidths& w) {
        return w.font == g->font && w.size == g->font_size && w.charSpace == g->char_space &&
               w.wordSpace == g->word_space;
    };
    if (!matches(widths_[lastWidths_])) {
        int found = -1;
        for (int i = 0; i < WidthSlots && found < 0; ++i)
            if (matches(widths_[i]))
                found = i;
        if (found < 0) {
            found = nextWidths_;
            nextWidths_ = (nextWidths_ + 1) % WidthSlots;
            TWidths& w = widths_[found];
            w.font = g->font;
            w.size = g->font_size;
            w.charSpace = g->char_space;
            w.wordSpace = g->word_space;
            // The widths left in the slot belong to its former font or size, so all of them must
            // count as unknown.
            std::memset(w.known, 0, sizeof w.known);
        }
        lastWidths_ = found;
    }
    TWidths& w = widths_[lastWidths_];
    if (!w.known[c]) {
        const char text[2] = {static_cast<char>(c), '\0'};
        w.width[c] = HPDF_Page_TextWidth(page_, text);
        // Checked before the width is marked as known, so a failed measurement is not kept.
        ThrowPendingPDFError(page_->error);
        w.known[c] = 1;
    }
    return w.width[c];
}

void TPDFContentWriter::TextOut(HPDF_REAL x, HPDF_REAL y, const char* text) {
    HPDF_PageAttr attr = Direct(HPDF_GMODE_TEXT_OBJECT);
    HPDF_Font font = attr ? attr->gstate->font : nullptr;
    const HPDF_FontAttr fontAttr = font ? static_cast<HPDF_FontAttr>(font->attr) : nullptr;
    // Handles at most one character in a simple font written horizontally; composite fonts,
    // vertical writing, null and longer texts are libharu's. Without attr there is no fontAttr
    // either, so the first test keeps the later ones from reading through null.
    if (!fontAttr || fontAttr->type == HPDF_FONT_TYPE0_TT || fontAttr->type == HPDF_FONT_TYPE0_CID ||
        attr->gstate->writing_mode != HPDF_WMODE_HORIZONTAL || !text ||
        (text[0] != '\0' && text[1] != '\0')) {
        Flush();
        TraceHPDF_Page_TextOut(page_, x, y, text);
        return;
    }
    // The move from the text matrix's origin, in text space, as libharu computes it.
    HPDF_TransMatrix& m = attr->text_matrix;
    HPDF_REAL dx, dy;
    // Solves x = m.x + dx a + dy c and y = m.y + dx b + dy d for the move. Upright text at 100,
    // 700 followed by 106, 700 gives "6 0 Td". For a = d = 0, b = -1, c = 1, going from 50, 50 to
    // 50, 40 gives dx = 10 and dy = 0. If SetTextMatrix has just put the origin at x, y, both are
    // 0.
    if (m.a == 0) {
        dx = (y - m.y - (x - m.x) * m.d / m.c) / m.b;
        dy = (x - m.x) / m.c;
    } else {
        dy = (y - m.y - (x - m.x) * m.b / m.a) / (m.d - m.c * m.b / m.a);
        dx = (x - m.x - dy * m.c) / m.a;
    }
    char line[LineBytes];
    char* end = FormatPDFReal(line, dx);
    *end++ = ' ';
    end = FormatPDFReal(end, dy);
    end = Put(end, " Td\012");
    // Td moves the origin of the matrix, from which the next call measures.
    m.x += dx * m.a + dy * m.c;
    m.y += dy * m.d + dx * m.b;
    attr->text_pos = HPDF_Point{m.x, m.y};
    // An empty text or a glyph without width shows nothing: the move alone is written.
    const unsigned char c = static_cast<unsigned char>(text[0]);
    const HPDF_REAL width = c ? GlyphWidth(attr, c) : 0;
    if (width != 0) {
        *end++ = '(';
        // Written as three octal digits, so that a parenthesis cannot end the string: '(' becomes
        // \050, and byte 0xE9 becomes \351.
        if (HPDF_NEEDS_ESCAPE(c)) {
            *end++ = '\\';
            *end++ = static_cast<char>('0' + (c >> 6));
            *end++ = static_cast<char>('0' + ((c & 0x38) >> 3));
            *end++ = static_cast<char>('0' + (c & 0x07));
        } else {
            *end++ = static_cast<char>(c);
        }
        end = Put(end, ") Tj\012");
        // Showing a glyph advances the position but not the matrix, so the next Td still counts
        // from this glyph's start and not from its end.
        attr->text_pos.x += width * m.a;
        attr->text_pos.y += width * m.b;
    }
    Emit(attr, line, end);
}

void TPDFContentWriter::SetRGBFill(HPDF_REAL r, HPDF_REAL g, HPDF_REAL b) {
    SetRGB(r, g, b, true);
}

void TPDFContentWriter::SetRGBStroke(HPDF_REAL r, HPDF_REAL g, HPDF_REAL b) {
    SetRGB(r, g, b, false);
}

void TPDFContentWriter::SetRGB(HPDF_REAL r, HPDF_REAL g, HPDF_REAL b, bool fill) {
    HPDF_PageAttr attr = Direct(HPDF_GMODE_TEXT_OBJECT | HPDF_GMODE_PAGE_DESCRIPTION);
    // Components outside 0 to 1 are passed on for libharu to judge.
    if (!attr || r < 0 || r > 1 || g < 0 || g > 1 || b < 0 || b > 1) {
        Flush();
        (fill ? TraceHPDF_Page_SetRGBFill : TraceHPDF_Page_SetRGBStroke)(page_, r, g, b);
        return;
    }
    const HPDF_REAL values[3] = {r, g, b};
    char line[LineBytes];
    char* end = PutReals(line, values, 3, fill ? " rg\012" : " RG\012");
    (fill ? attr->gstate->rgb_fill : attr->gstate->rgb_stroke) = HPDF_RGBColor{r, g, b};
    (fill ? attr->gstate->cs_fill : attr->gstate->cs_stroke) = HPDF_CS_DEVICE_RGB;
    Emit(attr, line, end);
}

void TPDFContentWriter::SetLineWidth(HPDF_REAL width) {
    HPDF_PageAttr attr = Direct(HPDF_GMODE_PAGE_DESCRIPTION | HPDF_GMODE_TEXT_OBJECT);
    // A negative width is left to libharu in the same way.
    if (!attr || width < 0) {
        Flush();
        TraceHPDF_Page_SetLineWidth(page_, width);
        return;
    }
    char line[LineBytes];
    char* end = PutReals(line, &width, 1, " w\012");
    attr->gstate->line_width = width;
    Emit(attr, line, end);
}

void TPDFContentWriter::MoveTo(HPDF_REAL x, HPDF_REAL y) {
    const HPDF_REAL values[2] = {x, y};
    // Allowed inside an open path too, where it begins another subpath.
    if (!PathPoint(HPDF_GMODE_PAGE_DESCRIPTION | HPDF_GMODE_PATH_OBJECT, values, 2, " m\012", true))
        TraceHPDF_Page_MoveTo(page_, x, y);
}

void TPDFContentWriter::LineTo(HPDF_REAL x, HPDF_REAL y) {
    const HPDF_REAL values[2] = {x, y};
    // Needs a path already begun by MoveTo or Rectangle; in another mode the call goes to libharu.
    if (!PathPoint(HPDF_GMODE_PATH_OBJECT, values, 2, " l\012", false))
        TraceHPDF_Page_LineTo(page_, x, y);
}

void TPDFContentWriter::Rectangle(HPDF_REAL x, HPDF_REAL y, HPDF_REAL width, HPDF_REAL height) {
    const HPDF_REAL values[4] = {x, y, width, height};
    if (!PathPoint(HPDF_GMODE_PAGE_DESCRIPTION | HPDF_GMODE_PATH_OBJECT, values, 4, " re\012", true))
        TraceHPDF_Page_Rectangle(page_, x, y, width, height);
}

// Returns false with nothing written when the caller has to use the trace function. The first two
// values become the current point, which for a rectangle is its x, y corner. With starts set they
// also become the start of the subpath, and the page enters path mode, which LineTo and PathEnd
// require.
bool TPDFContentWriter::PathPoint(unsigned modes, const HPDF_REAL* values, int count, const char* op,
                                  bool starts) {
    HPDF_PageAttr attr = Direct(modes);
    if (!attr)
        return false;
    char line[LineBytes];
    char* end = PutReals(line, values, count, op);
    attr->cur_pos = HPDF_Point{values[0], values[1]};
    if (starts) {
        attr->str_pos = attr->cur_pos;
        attr->gmode = HPDF_GMODE_PATH_OBJECT;
    }
    Emit(attr, line, end);
    return true;
}

void TPDFContentWriter::Stroke() {
    if (!PathEnd("S\012"))
        TraceHPDF_Page_Stroke(page_);
}

void TPDFContentWriter::Fill() {
    if (!PathEnd("f\012"))
        TraceHPDF_Page_Fill(page_);
}

// Painting uses the path up: the page returns to description mode, so the next line needs a MoveTo
// first, as TDTCanvasPDF::EndRun does for each underline segment. False means the same as in
// PathPoint.
bool TPDFContentWriter::PathEnd(const char* op) {
    HPDF_PageAttr attr = Direct(HPDF_GMODE_PATH_OBJECT | HPDF_GMODE_CLIPPING_PATH);
    if (!attr)
        return false;
    attr->gmode = HPDF_GMODE_PAGE_DESCRIPTION;
    attr->cur_pos = HPDF_Point{0, 0};
    Emit(attr, op, op + std::strlen(op));
    return true;
}
