// TPageList and TPrintedPagesCallback: the pagination loop that turns a report tree into recorded pages.
//
// Contract:
// - The list owns its pages (TCanvasRec, in page order) and one key table per Dispose call, shared by
//   that call's pages. The document appends file after file and clears the list before a new layout or
//   after a failed one.
// - Dispose places the root on the measuring device until the placement stops changing (at most
//   MaxMeasuringAttempts times per page), then once more on a new page recorder, and goes on until the
//   root is Done or Stalled. The device, the root and the callback are not owned; the device must live
//   through the call, but not longer: every page is detached from it when its final run ends (also when
//   that run throws), so pages are play-only and never reach a deleted device.
// - Result: true when the run ended (Done or Stalled), false when the callback or the QDL abort hook
//   aborted it (polled before every attempt; no OnEnd then). A stalled run is not a success: Outcome()
//   says Stalled and StalledText() gives "Given up at page N because stalled" for the caller to report as
//   an error. A run that reaches pageLimit pages (MaxPages unless a test lowers it) without ending throws
//   TExPlaceError "page limit reached at page N"; pass numbers that would leave the int32 range throw
//   TExPlaceError too. Exceptions from placement pass through; the pages recorded so far stay.
// - One thread; the trace streams are read at every line (core/TraceState.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "canvas/TCanvasRec.h"
#include "core/TKeyTable.h"
#include "core/TStr.h"

class TCanvas;
class TNode;

class TPrintedPagesCallback {
public:
    virtual ~TPrintedPagesCallback() = default;
    virtual void OnBegin() {}
    // Layout of the page with this 1-based number starts.
    virtual void OnPage(int32_t) {}
    // The run ended normally after this many pages.
    virtual void OnEnd(int32_t) {}
    // Polled before every placement of the root; true stops the run.
    virtual bool IsAborted() { return false; }
};

enum class TDisposeOutcome { None, Done, Stalled, Aborted };

class TPageList {
public:
    static constexpr int32_t MaxPages = 100000;
    static constexpr int32_t MaxMeasuringAttempts = 10;

    TPageList() = default;
    TPageList(const TPageList&) = delete;
    TPageList& operator=(const TPageList&) = delete;

    bool Dispose(TNode* root, TCanvas* device, int32_t pageWidth, int32_t pageHeight,
                 TPrintedPagesCallback* callback);

    int32_t Count() const { return static_cast<int32_t>(pages_.size()); }
    // Page i (0-based); null outside the list.
    TCanvasRec* Page(int32_t i) const;
    int32_t PageWidth() const { return pageWidth_; }
    int32_t PageHeight() const { return pageHeight_; }
    int32_t KeyTableCount() const { return static_cast<int32_t>(keyTables_.size()); }
    // Deletes every page and every key table, and forgets the page size: the list is not laid out.
    void Clear();

    // How the last Dispose ended, and on which page (0 before any).
    TDisposeOutcome Outcome() const { return outcome_; }
    int32_t OutcomePage() const { return outcomePage_; }
    // "Given up at page N because stalled" after a stalled run, "" otherwise.
    TStr StalledText() const;

    int32_t pageLimit = MaxPages;

private:
    std::vector<std::unique_ptr<TCanvasRec>> pages_;
    std::vector<std::unique_ptr<TKeyTable>> keyTables_;
    int32_t pageWidth_ = 0;
    int32_t pageHeight_ = 0;
    TDisposeOutcome outcome_ = TDisposeOutcome::None;
    int32_t outcomePage_ = 0;
};
