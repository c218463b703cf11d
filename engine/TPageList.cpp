/*
 * Lays out a report tree page by page and keeps each page as a recording. Dispose places the root
 * on the measuring device until the result settles, then once more on a fresh recorder, and the
 * flags of that last placement decide whether another page follows. Pass numbers tie the runs
 * together: each page starts above the highest number the tree reports, and each measuring attempt
 * moves on by one. Recorders are built on the key table of their run, so the list owns both and
 * drops them together.
 */
#include "engine/TPageList.h"

#include <limits>
#include <ostream>

#include "canvas/TCanvas.h"
#include "core/BusyScope.h"
#include "core/TraceState.h"
#include "engine/TExEngine.h"
#include "engine/TPlacePar.h"
#include "qdl/QdlAbort.h"
#include "qdl/QdlFastPath.h"
#include "qdl/TNode.h"

namespace {

bool Aborted(TPrintedPagesCallback* callback) {
    if (callback && callback->IsAborted())
        return true;
    TQdlAbortHook* hook = QdlAbortHook();
    return hook && hook->IsAborted();
}

// n + 1 as a pass number; the int32 range ends a run instead of wrapping.
int32_t NextPass(int64_t n, int32_t page) {
    // The sum is formed in 64 bits, so the test itself cannot overflow: 2147483646 still yields
    // 2147483647, while 2147483647 throws.
    if (n + 1 > std::numeric_limits<int32_t>::max()) {
        TStr msg;
        msg.Stream() << "pass numbers exhausted at page " << page;
        throw TExPlaceError(msg.c_str());
    }
    return static_cast<int32_t>(n + 1);
}

// Detaches a page from the measuring device when its final run ends, however it ends.
struct TDetachOnExit {
    TCanvasRec* page;
    ~TDetachOnExit() { page->DetachTarget(); }
};

} // namespace

TCanvasRec* TPageList::Page(int32_t i) const {
    return i >= 0 && i < Count() ? pages_[static_cast<size_t>(i)].get() : nullptr;
}

void TPageList::Clear() {
    // Pages go before the tables because each recorder was given a pointer to one of them.
    pages_.clear();
    keyTables_.clear();
    pageWidth_ = pageHeight_ = 0;
}

TStr TPageList::StalledText() const {
    TStr text;
    if (outcome_ == TDisposeOutcome::Stalled)
        text.Stream() << "Given up at page " << outcomePage_ << " because stalled";
    return text;
}

bool TPageList::Dispose(TNode* root, TCanvas* device, int32_t pageWidth, int32_t pageHeight,
                        TPrintedPagesCallback* callback) {
    TBusyScope layout; // a trace switched during the run takes effect when it ends
    // Nothing changes the report's methods during a layout, which calls each node's methods as outermost
    // calls: the machine reads each method once for the whole run instead of once per call.
    TQdlFrozenCode frozen;
    // Reset before the arguments are checked, so a call refused for a null root or device does not
    // show the outcome of an earlier run.
    outcome_ = TDisposeOutcome::None;
    outcomePage_ = 0;
    if (!root || !device)
        throw TExPlaceError("no report tree or no device to lay it out on");
    if (callback)
        callback->OnBegin();

    TPlacePar par(device);
    par.Size = TVector(pageWidth, pageHeight);
    pageWidth_ = pageWidth;
    pageHeight_ = pageHeight;
    par.FirstPassEver = NextPass(root->MaxPortPass(), 1);

    WriteCanvasTraceHeader();
    if (CanvasLog)
        *CanvasLog << "START DISPOSITION PageWidth=" << pageWidth << " PageHeight=" << pageHeight << "\n"
                   << std::endl;

    keyTables_.push_back(std::make_unique<TKeyTable>());
    TKeyTable* keys = keyTables_.back().get();

    TPlaceRet ret;
    int32_t page = 1;
    for (;; ++page) {
        outcomePage_ = page;
        // If the tree reports 0, page 1 starts at pass 1. Two measuring attempts then use passes 1
        // and 2, and the final run gets 3, because CurrPass is advanced after each attempt, the
        // last one included.
        par.FirstPassOfPage = par.CurrPass = NextPass(root->MaxPortPass(), page);
        if (callback)
            callback->OnPage(page);
        for (int32_t attempt = 0;; ++attempt) {
            if (CanvasLog)
                *CanvasLog << "DISPOSING PAGE " << page << " ATTEMPT " << attempt << "\n" << std::endl;
            if (Aborted(callback)) {
                outcome_ = TDisposeOutcome::Aborted;
                return false;
            }
            if (PlaceLog)
                *PlaceLog << "\n\nPassing page " << page << " attempt " << attempt << std::endl;
            device->PushState();
            ret = root->Place(par);
            device->PopState();
            par.CurrPass = NextPass(par.CurrPass, page);
            // Attempts count from 0, so a layout that keeps changing is measured ten times and
            // then recorded as it stands.
            if (!ret.Has(TPlaceRet::Changed) || attempt + 1 >= MaxMeasuringAttempts)
                break;
        }
        if (PlaceLog)
            *PlaceLog << "\n\nPassing page " << page << " for printing" << std::endl;
        if (Aborted(callback)) {
            outcome_ = TDisposeOutcome::Aborted;
            return false;
        }
        // The table is shared by the pages of this run, so this refreshes the keys for the pages
        // already recorded as well.
        if (const TKeyTable* deviceKeys = device->GetKeyTable())
            keys->CopyFrom(*deviceKeys);
        else
            keys->Clear();
        // The page joins the list before its final run, so it stays there even when that run
        // throws.
        pages_.push_back(std::make_unique<TCanvasRec>(keys, device, device->GetAttachments()));
        TCanvasRec* recorder = pages_.back().get();
        {
            TDetachOnExit detach{recorder};
            // The recorder goes into a copy, so par still points at the measuring device when the
            // next page starts.
            TPlacePar finalPar = par;
            finalPar.canvas = recorder;
            finalPar.flags &= ~TPlacePar::IsPrintingBit;
            recorder->PushState();
            if (CanvasLog)
                *CanvasLog << "DISPOSING PAGE " << page << " FINAL ATTEMPT\n" << std::endl;
            ret = root->Place(finalPar);
            recorder->PopState();
        }
        if (ret.Has(TPlaceRet::Stalled) || ret.Has(TPlaceRet::Done))
            break;
        // Tested only after a page that did not end the run: with a limit of 3, a report that is
        // Done on page 3 succeeds, and one that needs a fourth page throws with three pages
        // recorded.
        if (page >= pageLimit) {
            TStr msg;
            msg.Stream() << "page limit reached at page " << page;
            if (PlaceLog)
                *PlaceLog << "\n\n" << msg.c_str() << std::endl;
            throw TExPlaceError(msg.c_str());
        }
    }
    // Stalled is tested first, so a result that carries both flags counts as stalled.
    if (ret.Has(TPlaceRet::Stalled)) {
        outcome_ = TDisposeOutcome::Stalled;
        if (PlaceLog)
            *PlaceLog << "\n\nGiven up at page " << page << " because stalled" << std::endl;
    } else {
        outcome_ = TDisposeOutcome::Done;
    }
    if (callback)
        callback->OnEnd(page);
    if (CanvasLog)
        *CanvasLog << "TERMINATED DISPOSITION\n" << std::endl;
    return true;
}
