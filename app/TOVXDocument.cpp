#include "app/TOVXDocument.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>

#include "app/RunCatching.h"
#include "app/print/TKIVPrinterInfo.h"
#include "canvas/TCanvas.h"
#include "canvas/TCanvasActive.h"
#include "core/AbsolutePath.h"
#include "core/BusyScope.h"
#include "core/TExecutionLog.h"
#include "core/TStrStream.h"
#include "engine/TNodeStreamer.h"
#include "platform/RegularFile.h"
#include "qdl/TNode.h"

namespace {

// A list file is read only when it is a regular file (the one non-blocking open): a FIFO would block the
// run.
FILE* OpenListFile(const char* name) {
    return OpenRegularStream(name, "r");
}

} // namespace

void TOVXDocument::ClearPages() {
    pages_.Clear();
    ++pagesGeneration_;
}

bool TOVXDocument::Refused(std::ostream* messages) const {
    if (inUse_ == 0)
        return false;
    if (messages)
        *messages << "Refused: the document is being laid out or printed\n";
    return true;
}

bool TOVXDocument::Close() {
    if (Refused(nullptr))
        return false;
    files_.clear();
    ClearPages();
    title_ = TStr();
    himetric_ = nativePdf_ = false;
    FontsToEmbed.Clear();
    return true;
}

TStr TOVXDocument::Title() const {
    return title_.Length() == 0 ? TStr("ORVEX") : title_;
}

bool TOVXDocument::Open(const char* name) {
    if (!Close())
        return false;
    AddFile(name);
    ClearPages();
    return true;
}

bool TOVXDocument::AddFile(const char* name) {
    if (Refused(nullptr))
        return false;
    std::vector<TStr> reading;
    if (name && name[0] == '@') {
        AddList(name + 1, reading);
    } else {
        TStr absolute;
        if (!AbsolutePath(absolute, name)) {
            TStr message;
            message.Stream() << "Error: cannot make an absolute file name of '" << (name ? name : "") << "'";
            LogError(nullptr, message);
            return true;
        }
        files_.push_back(absolute);
        if (title_.IsNull())
            title_ = name;
    }
    ClearPages();
    return true;
}

void TOVXDocument::AddList(const char* listName, std::vector<TStr>& reading) {
    if (title_.IsNull())
        title_ = listName;
    TStr key;
    AbsolutePath(key, listName);
    for (const TStr& open : reading)
        if (open == key) {
            TStr message;
            message.Stream() << "Error: list file '" << listName << "' names itself";
            LogError(nullptr, message);
            return;
        }
    errno = 0;
    FILE* list = OpenListFile(listName);
    if (!list) {
        const int err = errno;
        TStr message;
        message.Stream() << "Error " << std::strerror(err) << " opening file " << listName;
        LogError(nullptr, message);
        return;
    }
    reading.push_back(key);
    char line[MaxListLine + 2];
    while (std::fgets(line, sizeof line, list)) {
        size_t n = std::strlen(line);
        const bool whole = n > 0 && line[n - 1] == '\n';
        if (!whole && !std::feof(list))
            break; // a line longer than a list line may be: the names before it stay
        if (whole)
            line[--n] = 0;
        if (n > 0 && line[n - 1] == '\r')
            line[--n] = 0;
        if (n == 0)
            continue;
        if (line[0] == '@') {
            AddList(line + 1, reading);
        } else {
            TStr absolute;
            if (AbsolutePath(absolute, line))
                files_.push_back(absolute);
        }
    }
    std::fclose(list);
    reading.pop_back();
}

TOVXDisposal TOVXDocument::Dispose(std::ostream* messages, int32_t pageWidth, int32_t pageHeight,
                                   TKIVPrinterInfo& printerInfo, bool himetric,
                                   std::unique_ptr<TPrintedPagesCallback> callback, bool force) {
    if (Refused(messages))
        return TOVXDisposal::Failed;
    const bool nativePdf = printerInfo.IsNativePDF();
    const bool printerHimetric = himetric && !nativePdf;
    if (!force && pageWidth == pages_.PageWidth() && pageHeight == pages_.PageHeight() &&
        nativePdf == nativePdf_ && printerHimetric == himetric_)
        return TOVXDisposal::Kept;
    // Work that the progress polls defer runs when the layout is over, the document cleared or not.
    TBusyScope busy;
    bool result = true;
    {
        const TInUse use(*this);
        himetric_ = printerHimetric;
        nativePdf_ = nativePdf;
        result = LayOut(messages, pageWidth, pageHeight, printerInfo, callback.get());
    }
    // The pages are whole only now (the global keys of every file filled in).
    ++pagesGeneration_;
    if (!result)
        Close();
    return result ? TOVXDisposal::LaidOut : TOVXDisposal::Failed;
}

bool TOVXDocument::LayOut(std::ostream* messages, int32_t pageWidth, int32_t pageHeight,
                          TKIVPrinterInfo& printerInfo, TPrintedPagesCallback* callback) {
    const bool mode = Mode();
    ClearPages();
    bool result = true;
    for (const TStr& file : files_) {
        std::unique_ptr<TNodeStreamer> streamer;
        std::unique_ptr<TNode> root;
        std::unique_ptr<TCanvasActive> canvas;
        bool aborted = false;
        TStr failure;
        const bool ok = RunCatching(
            " while laying out the report",
            [&] {
                streamer = std::make_unique<TNodeStreamer>(file.c_str());
                root.reset(streamer->LoadRoot());
                canvas.reset(printerInfo.CreateCanvas(&root->globalKeys, streamer->Attachments(), mode));
                canvas->Reset();
                canvas->DisableOutput();
                if (!pages_.Dispose(root.get(), canvas.get(), pageWidth, pageHeight, callback))
                    aborted = true;
                else if (pages_.Outcome() == TDisposeOutcome::Stalled)
                    failure = pages_.StalledText();
            },
            failure);
        // The canvas, then the tree, then the file: the tree's nodes refer to the streamer's class table,
        // so the streamer (which owns it) goes last.
        canvas.reset();
        root.reset();
        streamer.reset();
        if (aborted) {
            if (messages)
                *messages << "ABORTED";
            result = false;
            break;
        }
        if (!ok || failure.Length() > 0) {
            if (messages)
                *messages << failure.c_str() << "\n";
            result = false;
        }
    }
    return result;
}

void TOVXDocument::ExportMakeTree(const char* scriptFile) {
    for (const TStr& file : files_) {
        std::unique_ptr<TNodeStreamer> streamer;
        std::unique_ptr<TNode> root;
        TStr failure;
        const bool ok = RunCatching(
            " while writing the tree script",
            [&] {
                streamer = std::make_unique<TNodeStreamer>(file.c_str());
                root.reset(streamer->LoadRoot());
                root->WriteTree(scriptFile, "QDX_NAME", "QDF_NAME");
            },
            failure);
        root.reset();
        streamer.reset();
        if (!ok) {
            LogError(nullptr, failure);
            return;
        }
    }
}
