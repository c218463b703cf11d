// TOVXDocument: the report files the user or the command line opened, and the recorded pages of all of
// them (laid out by Dispose).
//
// Contract:
// - Files are kept as absolute paths in the order added; an '@' name adds every name of that list file
//   (one name a line, at most 253 characters a line, empty lines skipped, '@' lines read in place; a list
//   already being read is refused, so a list naming itself cannot recurse). The title is the first name
//   as given (a list's name without its '@'), "ORVEX" while there is none.
// - Close, Open and AddFile leave no pages and a stored size of 0, so the next Dispose lays out.
// - Dispose lays the document out when forced or when the page size or unit mode differ from the last
//   layout. The unit mode is two flags, compared both: the measuring device (the printer information's
//   native-PDF mode: a PDF canvas, else the printer's) and, on a printer, HIMETRIC; a PDF layout and a
//   printer layout of one size are different layouts. HIMETRIC does not change a PDF layout. Mode()
//   is true when either is set (the mapping mode the pages are played in). Per file: the node streamer opens
//   it, the printer information gives the measuring canvas, TPageList::Dispose appends its pages; the
//   streamer, canvas and tree are deleted on every path. Any failure of a file (both exception families, a
//   PDF failure, memory exhaustion, a stalled layout, the page limit) writes its text to the messages and the
//   loop goes on with the next file; an abort writes "ABORTED" and stops. A failed or aborted layout clears
//   the whole document. The progress callback is owned by the call and deleted when it ends. The answer says
//   whether the pages were kept (nothing changed since the last layout), laid out anew, or lost (failed or
//   aborted).
// - The document is in use while it lays itself out and while a view plays its pages (TInUse): the
//   progress polls of those runs dispatch window messages, and a command they reach must not free the
//   files, pages or trees in use. Meanwhile Close, Open and AddFile change nothing and answer false, and
//   Dispose answers Failed with "Refused: the document is being laid out or printed" in the messages,
//   keeping the document as it is. A layout holds a TBusyScope (core/BusyScope.h) as well, so work
//   deferred during it runs when it ends.
// - PagesGeneration changes whenever the pages are cleared and when a layout ends: what was made from
//   the pages of another generation (the preview's metafiles) is out of date.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "core/TStr.h"
#include "engine/TPageList.h"

class TKIVPrinterInfo;

enum class TOVXDisposal {
    Kept,    // the size and mode were those of the last layout: the pages stay
    LaidOut, // laid out anew
    Failed,  // failed or aborted: the document is cleared (or the layout was refused, see above)
};

class TOVXDocument {
public:
    static constexpr int MaxListLine = 253;

    // While one exists the document is in use (see above).
    class TInUse {
    public:
        explicit TInUse(TOVXDocument& document) : document_(document) { ++document_.inUse_; }
        ~TInUse() { --document_.inUse_; }
        TInUse(const TInUse&) = delete;
        TInUse& operator=(const TInUse&) = delete;

    private:
        TOVXDocument& document_;
    };

    // False, with nothing changed, while the document is in use.
    bool Close();
    bool AddFile(const char* name);
    bool Open(const char* name);
    TStr Title() const;
    bool InUse() const { return inUse_ > 0; }

    TOVXDisposal Dispose(std::ostream* messages, int32_t pageWidth, int32_t pageHeight,
                         TKIVPrinterInfo& printerInfo, bool himetric,
                         std::unique_ptr<TPrintedPagesCallback> callback, bool force);

    // Writes the tree of every file as a tree script (the last file's tree is what stays in the file).
    void ExportMakeTree(const char* scriptFile);

    const std::vector<TStr>& Files() const { return files_; }
    TPageList& Pages() { return pages_; }
    const TPageList& Pages() const { return pages_; }
    bool Mode() const { return himetric_ || nativePdf_; }
    uint64_t PagesGeneration() const { return pagesGeneration_; }

private:
    void AddList(const char* listName, std::vector<TStr>& reading);
    void ClearPages();
    bool Refused(std::ostream* messages) const;
    bool LayOut(std::ostream* messages, int32_t pageWidth, int32_t pageHeight, TKIVPrinterInfo& printerInfo,
                TPrintedPagesCallback* callback);

    // The unit mode of the last layout (see above).
    bool himetric_ = false;
    bool nativePdf_ = false;
    TPageList pages_;
    std::vector<TStr> files_;
    TStr title_;
    int inUse_ = 0;
    uint64_t pagesGeneration_ = 0;
};
