/*
 * Turns a face name and style into a libharu font, and a font plus height into a measured text
 * format, for one document at a time. GetDTFormat calls Resolve, which falls through to Lookup;
 * Lookup asks the face finder, loads or substitutes a font and stores the entry. Each stage tries
 * a small ring of recent answers first, then a sorted table, and only then does the costly work.
 * FormatVariant derives aligned or underlined copies from the formats handed out. SetDocument must
 * come first, and again for a new document, because the cached fonts and format pointers depend on
 * the bound one.
 */
#include "app/pdf/TPDFEmbeddedFont.h"

#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <ostream>
#include <string>

#include "app/pdf/PDFTrace.h"
#include "app/pdf/TPDFDTFormat.h"
#include "app/pdf/TPDFException.h"
#include "canvas/TCanvas.h"
#include "canvas/TFontCache.h"
#include "canvas/text/TSystemFontTable.h"
#include "canvas/text/TrueTypeNames.h"
#include "canvas/text/TrueTypeTables.h"
#include "core/GdiDumps.h"
#include "core/TCrc32.h"
#include "core/TraceState.h"
#include "platform/GdiFontFace.h"

namespace {

// Indexed by PDF style, so the order must stay regular, bold, italic, bold italic.
const char* const FallbackNames[4] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                                      "Helvetica-BoldOblique"};

const char* const StyleNames[4] = {"Regular", "Bold", "Italic", "Bold+Italic"};

// Store and Lookup must both search with this same byte-wise order, or the binary search would
// miss keys that are present.
bool KeyLess(const TStr& a, const TStr& b) {
    return std::strcmp(a.c_str(), b.c_str()) < 0;
}

// The absolute form of a path (its own text when it cannot be resolved).
TStr FullPath(const char* path) {
    // realpath also follows symbolic links, so two links to one font file end up with the same
    // path and therefore the same CRC.
    char resolved[PATH_MAX];
    return realpath(path, resolved) ? TStr(resolved) : TStr(path);
}

} // namespace

void TPDFEmbeddedFontEntry::Print(std::ostream& out) const {
    out << "\n"
        << "NameCRC32................:" << NameCRC32 << "\n"
        << "Font.....................:" << static_cast<const void*>(Font) << "\n"
        << "WinPositiveRatio.........:" << WinPositiveRatio << "\n"
        << "WinDescentOnAscentRatio..:" << WinDescentOnAscentRatio << "\n"
        << "LOGFONT:";
    DumpLogFont(out, LogFont);
}

// The two styles have bold and italic swapped: canvas 1 (italic) gives 2, canvas 2 (bold) gives 1,
// and 3 stays 3. Other bits are dropped, so canvas 5 also gives 2.
int PDFStyleFromCanvasStyle(int canvasStyle) {
    return ((canvasStyle & 2) ? 1 : 0) + ((canvasStyle & 1) ? 2 : 0);
}

bool FindSystemFace(const char* face, int pdfStyle, std::ostream* messages, TPDFInstalledFace& found) {
    TSystemFontTable& table = TSystemFontTable::Instance();
    table.Load(messages);
    const TSystemFontEntry* entry = table.Find(face, pdfStyle);
    // The Windows core faces are installed here as their metric-compatible families (Arial as Liberation
    // Sans, ...), whose entries carry the core faces' base-14 stand-ins.
    if (!entry) {
        // The second search runs only when the mapped family differs from the requested face;
        // otherwise it would repeat the one that just failed.
        const std::string family = FontconfigFamily(face);
        if (family != face)
            entry = table.Find(family.c_str(), pdfStyle);
    }
    if (!entry)
        return false;
    found.FullPath = entry->FullPath;
    found.PDFAlternativeFont = entry->PDFAlternativeFont;
    // Lookup tests these names against FontsToEmbed, so an embed request made under the family or
    // the core face name also counts.
    found.OtherNames.push_back(entry->FamilyName);
    if (const char* core = WindowsCoreFace(entry->FamilyName.c_str()))
        found.OtherNames.emplace_back(core);
    found.LogFont = entry->LogFont;
    found.WinPositiveRatio = entry->WinPositiveRatio;
    found.WinDescentOnAscentRatio = entry->WinDescentOnAscentRatio;
    return true;
}

// Defined here, like the destructor, because the unique_ptr members need TPDFDTFormat to be a
// complete type and the header only declares it.
TPDFEmbeddedFont::TPDFEmbeddedFont() = default;

// The caller must know that the key is absent: a second insert of the same key would leave a
// duplicate. The insert may also move every entry, so references into the table do not survive it.
void TPDFEmbeddedFont::Store(const TStr& key, const TPDFEmbeddedFontEntry& entry) {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const TKeyedEntry& e, const TStr& k) { return KeyLess(e.key, k); });
    entries_.insert(at, TKeyedEntry{key, entry});
}
TPDFEmbeddedFont::~TPDFEmbeddedFont() = default;

void TPDFEmbeddedFont::SetDocument(HPDF_Doc document) {
    document_ = document;
    ++generation_;
    entries_.clear();
    formats_.clear();
    // The recent formats are plain pointers into formats_, so they have to go along with it or
    // they would dangle.
    for (TRecentEntry& r : recentEntries_)
        r = TRecentEntry();
    for (TRecentFormat& r : recentFormats_)
        r = TRecentFormat();
    nextEntrySlot_ = 0;
    nextFormatSlot_ = 0;
    // Variants are matched by the address of their shared format. A new format could be allocated
    // at an old address, so stale variants must not outlive the formats.
    variants_.clear();
    lastVariant_ = 0;
    layouts_.Clear();
}

// The entry is returned by value, so the caller's copy stays usable when later lookups grow the
// table or overwrite a recent slot.
TPDFEmbeddedFontEntry TPDFEmbeddedFont::Resolve(const char* face, int pdfStyle, std::ostream* messages) {
    face = face ? face : "";
    // The mask keeps the style within 0 to 3, which the four-element name tables rely on; it also
    // means an unused slot, marked -1, can never match.
    pdfStyle &= 3;
    for (const TRecentEntry& r : recentEntries_)
        if (r.pdfStyle == pdfStyle && std::strcmp(r.face.c_str(), face) == 0)
            return r.entry;
    const TPDFEmbeddedFontEntry entry = Lookup(face, pdfStyle, messages);
    TRecentEntry& slot = recentEntries_[nextEntrySlot_];
    // The slots form a ring: after slot 7 comes (7 + 1) % 8 = 0, so the oldest answer is replaced.
    // It remains in the sorted table.
    nextEntrySlot_ = (nextEntrySlot_ + 1) % RecentCount;
    slot.face = face;
    slot.pdfStyle = pdfStyle;
    slot.entry = entry;
    return entry;
}

TPDFEmbeddedFontEntry TPDFEmbeddedFont::Lookup(const char* face, int pdfStyle, std::ostream* messages) {
    // "<face>:<style>", lower-cased; no stream: this runs for every new face and style of a document.
    const char style[3] = {':', static_cast<char>('0' + pdfStyle), '\0'};
    TStr key(face);
    key += style;
    // "Arial" in style 1 becomes "arial:1", so spellings that differ only in case share one entry.
    key.ToLower();
    auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const TKeyedEntry& e, const TStr& k) { return KeyLess(e.key, k); });
    if (at != entries_.end() && at->key == key)
        return at->entry;

    const char* fallback = FallbackNames[pdfStyle];
    TStr fontName = fallback;
    TPDFEmbeddedFontEntry entry;
    // The wanted style comes first, then the others in ascending order. Style 2 gives 2, 0, 1, 3
    // and style 3 gives 3, 0, 1, 2.
    const int order[4] = {pdfStyle, pdfStyle == 0 ? 1 : 0, pdfStyle <= 1 ? 2 : 1, pdfStyle <= 2 ? 3 : 2};
    bool found = false;
    for (int style : order) {
        TPDFInstalledFace installed;
        if (!finder_ || !finder_(face, style, messages, installed))
            continue;
        found = true;
        if (style != pdfStyle && messages)
            *messages << "PDF Warning - Replacing unexisting font '" << face << "," << StyleNames[pdfStyle]
                      << "' with '" << face << "," << StyleNames[style] << "'" << std::endl;
        // The file's identity is its full path; the key is lower-cased as the registry's paths compare.
        const TStr fullPath = FullPath(installed.FullPath.c_str());
        TStr lowered = fullPath;
        lowered.ToLower();
        const uint32_t crc = TCrc32::Of(lowered.c_str());
        // Different names can lead to one file, for example a face and the family standing in for
        // it; reusing the entry avoids loading that file into the document again.
        for (const TKeyedEntry& held : entries_)
            if (held.entry.NameCRC32 == crc) {
                // A copy: storing grows the list, which moves the entry held refers to.
                const TPDFEmbeddedFontEntry shared = held.entry;
                Store(key, shared);
                return shared;
            }
        bool embed = FontsToEmbed.Contains(FontEmbedKey(face));
        for (const TStr& name : installed.OtherNames)
            embed = embed || FontsToEmbed.Contains(FontEmbedKey(name.c_str()));
        if (!embed && installed.PDFAlternativeFont.Length() > 0) {
            fontName = installed.PDFAlternativeFont;
            if (std::ostream* log = PdfLog)
                *log << "LOADED TTF FILE - Replaced with internal font PDFFontName=[" << fontName.c_str()
                     << "]" << std::endl;
            entry.Font = TraceHPDF_GetFont(document_, fontName.c_str(), "CP1252");
        } else {
            // libharu refusing a file (not TrueType outlines, damaged, not embeddable) is no reason to fail
            // the run: the style's Helvetica stands in. Its loader trusts the tables to agree with each
            // other (it fills arrays sized by one table from another's count), so a file whose tables do not
            // is refused before libharu sees it.
            std::string refused;
            FontFileBytes bytes(fullPath.c_str());
            // A file that could not be opened skips the table check and goes on to the load below.
            // The generic text is used only when the check failed without giving a reason.
            if (bytes.IsOpen() && !CheckTrueTypeTables(bytes, &refused) && refused.empty())
                refused = "damaged TrueType tables";
            if (refused.empty()) {
                try {
                    fontName = TraceHPDF_LoadTTFontFromFile(document_, fullPath.c_str(),
                                                            embed ? HPDF_TRUE : HPDF_FALSE);
                    if (std::ostream* log = PdfLog)
                        *log << "LOADED TTF FILE - FullPath=[" << fullPath.c_str() << "] PDFFontName=["
                             << fontName.c_str() << "]" << std::endl;
                    entry.Font = TraceHPDF_GetFont(document_, fontName.c_str(), "CP1252");
                } catch (const TPDFException& e) {
                    refused = e.Text();
                    // libharu keeps its error state after a failure, so it must be cleared before
                    // the fallback font is requested from the same document.
                    TraceHPDF_ResetError(document_);
                }
            }
            if (!refused.empty()) {
                if (messages)
                    *messages << "Warning: error loading user font '" << face << "', file name '"
                              << installed.FullPath.c_str() << "': " << refused << " Replaced with default ("
                              << fallback << ")" << std::endl;
                // Leaving the loop here keeps NameCRC32 at 0, the LOGFONT zeroed and the default
                // ratios, so the entry describes no installed face. Since found is already true,
                // the "not TrueType" warning below is not written as well.
                fontName = fallback;
                entry.Font = nullptr;
                break;
            }
        }
        entry.NameCRC32 = crc;
        entry.LogFont = installed.LogFont;
        entry.WinPositiveRatio = installed.WinPositiveRatio;
        entry.WinDescentOnAscentRatio = installed.WinDescentOnAscentRatio;
        break;
    }
    if (!found && messages)
        *messages << "Warning: can't load user font '" << face << "': not TrueType, replaced with default ("
                  << fallback << ")" << std::endl;

    // Reached with no font when no style was installed or the file was refused; fontName is then
    // the Helvetica of the style. An exception from this call is not caught here and goes to the
    // caller.
    if (!entry.Font)
        entry.Font = TraceHPDF_GetFont(document_, fontName.c_str(), "CP1252");
    // The requested style is put into the LOGFONT even when another style's file or Helvetica
    // stands in. This also gives regular and bold requests for a missing face different format
    // keys.
    if (pdfStyle & 1)
        entry.LogFont.lfWeight = 700;
    if (pdfStyle & 2)
        entry.LogFont.lfItalic = 1;
    Store(key, entry);
    if (std::ostream* log = PdfLog) {
        *log << "CREATED A NEW EMBEDDED FONT - TPDFEmbeddedFont::Resolve (UserFontName=[" << face
             << "], PDFStyle=" << pdfStyle << ")"
             << " PDF_Font=" << static_cast<const void*>(entry.Font) << " PDFFontName=[" << fontName.c_str()
             << "]"
             << "RETURNED TPDFEmbeddedFontEntry:";
        entry.Print(*log);
        *log << "\n------------------" << std::endl;
    }
    return entry;
}

TPDFDTFormat* TPDFEmbeddedFont::GetDTFormat(TFontCache* fontCache, HDC dc, const char* face, int height,
                                            int canvasStyle, std::ostream* messages, bool noKerning) {
    face = face ? face : "";
    const int pdfStyle = PDFStyleFromCanvasStyle(canvasStyle);
    // A format of this face and style exists only once the entry does: a remembered format needs no
    // Resolve, which would neither make nor say anything.
    TPDFDTFormat* held = nullptr;
    // The height and the converted style must match as well as the exact face text. Canvas bits
    // other than bold and italic play no part, so an underlined request can get a format made
    // without underline.
    for (const TRecentFormat& r : recentFormats_)
        if (r.height == height && r.pdfStyle == pdfStyle && std::strcmp(r.face.c_str(), face) == 0) {
            held = r.format;
            break;
        }
    TPDFEmbeddedFontEntry entry;
    if (!held)
        entry = Resolve(face, pdfStyle, messages);
    if (std::ostream* log = PdfLog)
        *log << "EMBEDDED FONT - TPDFEmbeddedFont::GetDTFormat (UserFontName=[" << face
             << "] HimetricHeigth=" << height << " WinCanvasStyle=" << canvasStyle
             << " NoKerning=" << noKerning << std::endl;
    // The format's key is the entry's LOGFONT at this height, and the entry follows from face and style:
    // the same three give the same format.
    LOGFONTA logFont = entry.LogFont;
    // A negative lfHeight asks GDI for the character height instead of the cell height. A 12 point
    // font is about 423 hundredths of a millimetre, giving -423.
    logFont.lfHeight = -height;
    uint32_t key = 0;
    auto at = formats_.end();
    if (!held) {
        // The CRC covers every byte of the structure, including those after the end of the face
        // name, so two LOGFONTs share a format only when they agree byte for byte.
        key = TCrc32::Of(&logFont, sizeof logFont);
        at = std::lower_bound(formats_.begin(), formats_.end(), key,
                              [](const TKeyedFormat& f, uint32_t k) { return f.key < k; });
        if (at != formats_.end() && at->key == key) {
            held = at->format.get();
            Remember(face, height, pdfStyle, held);
        }
    }
    if (held) {
        if (std::ostream* log = PdfLog) {
            *log << "EMBEDDED FONT - TPDFEmbeddedFont::GetDTFormat RETURNING CACHED ENTRY:";
            held->Dump(*log);
            *log << std::flush;
        }
        return held;
    }
    HFONT gdiFont = nullptr;
    // An empty face name means that no installed face backs the entry; the format is then
    // initialized with a null GDI font.
    if (fontCache && entry.LogFont.lfFaceName[0] != '\0')
        gdiFont =
            fontCache->GetFontHandle(dc, -height, 0, entry.LogFont.lfEscapement, entry.LogFont.lfOrientation,
                                     entry.LogFont.lfItalic != 0, entry.LogFont.lfUnderline != 0,
                                     entry.LogFont.lfWeight, entry.LogFont.lfFaceName);
    // Bold and italic change places as in the PDF style, and bit 4 is carried over: canvas 5 gives
    // 4 + 2 = 6.
    const int styleFlags =
        ((canvasStyle & 4) ? 4 : 0) + ((canvasStyle & 1) ? 2 : 0) + ((canvasStyle & 2) ? 1 : 0);
    auto format = std::make_unique<TPDFDTFormat>(entry.Font, styleFlags, face);
    // Heights are in hundredths of a millimetre, so measuring needs the matching map mode. The
    // caller's mode is put back afterwards; 0 means there was no DC or the switch failed, and
    // nothing is restored.
    const int previousMode = dc ? SetMapMode(dc, MM_HIMETRIC) : 0;
    format->Initialize(dc, gdiFont, height, messages, noKerning, PdfLog);
    if (dc && previousMode)
        SetMapMode(dc, previousMode);
    TPDFDTFormat* made = format.get();
    // The position found by the search above is still valid because formats_ has not changed
    // since. The table owns the format through a pointer, so later inserts move the pointer but
    // not the format, and addresses already handed out hold.
    formats_.insert(at, TKeyedFormat{key, std::move(format)});
    Remember(face, height, pdfStyle, made);
    if (std::ostream* log = PdfLog) {
        *log << "EMBEDDED FONT - TPDFEmbeddedFont::GetDTFormat RETURNING NEW ENTRY:";
        made->Dump(*log);
        *log << "CREATED FONT HFont=" << static_cast<const void*>(gdiFont) << " WITH LOGFONT ";
        DumpLogFont(*log, logFont);
        *log << std::endl;
    }
    return made;
}

void TPDFEmbeddedFont::Remember(const char* face, int height, int pdfStyle, TPDFDTFormat* format) {
    TRecentFormat& slot = recentFormats_[nextFormatSlot_];
    nextFormatSlot_ = (nextFormatSlot_ + 1) % RecentCount;
    slot.face = face;
    slot.height = height;
    slot.pdfStyle = pdfStyle;
    slot.format = format;
}

// The result belongs to this object. Underline can only be added: passing false leaves whatever
// flags the shared format already has.
TPDFDTFormat* TPDFEmbeddedFont::FormatVariant(TPDFDTFormat* shared, int alignment, bool underline) {
    if (alignment == shared->Alignment() && !underline)
        return shared;
    auto matches = [&](const TVariant& v) {
        return v.shared == shared && v.alignment == alignment && v.underline == underline;
    };
    // Successive texts often want the same variant, so the last one is tried before the linear
    // search. The bounds test comes first because the index may equal the size, as it does when
    // the list is empty.
    if (lastVariant_ >= variants_.size() || !matches(variants_[lastVariant_])) {
        lastVariant_ = 0;
        while (lastVariant_ < variants_.size() && !matches(variants_[lastVariant_]))
            ++lastVariant_;
        if (lastVariant_ == variants_.size()) {
            // Changes are made on a clone because other callers hold the shared format and would
            // see a new alignment or underline.
            std::unique_ptr<TPDFDTFormat> own(static_cast<TPDFDTFormat*>(shared->Clone()));
            own->SetAlignment(alignment);
            if (underline)
                own->SetStyleFlags(own->StyleFlags() | TDTFormat::StyleUnderline);
            // lastVariant_ equalled the old size, so after this append it is the index of the new
            // variant and the return below needs no adjustment.
            variants_.push_back(TVariant{shared, alignment, underline, std::move(own)});
        }
    }
    return variants_[lastVariant_].format.get();
}
