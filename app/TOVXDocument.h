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
//   layout. Per file: the node streamer opens it, the printer information gives the measuring canvas,
//   TPageList::Dispose appends its pages; the streamer, canvas and tree are deleted on every path. Any
//   failure of a file (both exception families, a PDF failure, memory exhaustion, a stalled layout, the
//   page limit) writes its text to the messages and the loop goes on with the next file; an abort writes
//   "ABORTED" and stops. A failed or aborted layout clears the whole document. The progress callback is
//   owned by the call and deleted when it ends.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/TStr.h"
#include "engine/TPageList.h"

class TKIVPrinterInfo;
class TPrintedPagesCallback;

class TOVXDocument {
public:
    static constexpr int MaxListLine = 253;

    void Close();
    void AddFile(const char* name);
    void Open(const char* name);
    TStr Title() const;

    bool Dispose(std::ostream* messages, int32_t pageWidth, int32_t pageHeight, bool& laidOut,
                 TKIVPrinterInfo& printerInfo, bool himetric, TPrintedPagesCallback* callback, bool force);

    // Writes the tree of every file as a tree script (the last file's tree is what stays in the file).
    void ExportMakeTree(const char* scriptFile);

    const std::vector<TStr>& Files() const { return files_; }
    TPageList& Pages() { return pages_; }
    const TPageList& Pages() const { return pages_; }
    bool Mode() const { return mode_; }

private:
    void AddList(const char* listName, std::vector<TStr>& reading);
    void ClearPages();

    bool mode_ = false;
    TPageList pages_;
    std::vector<TStr> files_;
    TStr title_;
};
