// TScriptedProgress: a progress source for the view's roads in-process, standing in for the progress
// dialogs. Each poll of a layout or a print runs what the test scripts, as a dispatched window message
// would; a print progress can press Cancel after a given page or throw from its display.
//
// Contract: header-only. Install it with TOVXView::SetProgressSource (the view owns it; keep a plain
// pointer to script it). onPoll runs at every poll (layouts: IsAborted; print and PDF runs: Poll);
// polls counts them. A print progress records every "position/count" it is shown in shown (one a page);
// once it has been shown cancelAfter pages (0: never) it answers Cancelled, as if Cancel were pressed
// while that page was written; shown the position throwAt it throws TExBase("progress failed"). At its
// poll numbered refuseAtPoll (1-based, counted by the print progress of the run) it answers the next
// Cancelled "stop" once, though Cancel was not pressed: to the print job's abort procedure, a spooler
// that fails the page.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TOVXProgress.h"
#include "core/TExBase.h"

class TScriptedProgress : public TOVXProgressSource {
public:
    std::function<void()> onPoll;
    int polls = 0;
    std::vector<std::string> shown;
    int cancelAfter = 0;
    int throwAt = 0;
    int refuseAtPoll = 0;

    std::unique_ptr<TPrintedPagesCallback> LayoutProgress(HWND) override {
        return std::make_unique<TLayout>(*this);
    }
    std::unique_ptr<TOVXPrintProgress> PrintProgress(HWND) override {
        return std::make_unique<TPrint>(*this);
    }

private:
    void Polled() {
        ++polls;
        if (onPoll)
            onPoll();
    }

    struct TLayout : TPrintedPagesCallback {
        explicit TLayout(TScriptedProgress& script) : script(script) {}
        bool IsAborted() override {
            script.Polled();
            return false;
        }
        TScriptedProgress& script;
    };

    struct TPrint : TOVXPrintProgress {
        explicit TPrint(TScriptedProgress& script) : script(script) {}
        void SetProgress(int position, int count) override {
            if (position == script.throwAt)
                throw TExBase("progress failed");
            script.shown.push_back(std::to_string(position) + "/" + std::to_string(count));
        }
        void Poll() override {
            if (++printPolls == script.refuseAtPoll)
                script.refusing_ = true;
            script.Polled();
        }
        bool Cancelled() const override {
            if (script.refusing_) {
                script.refusing_ = false;
                return true;
            }
            return script.cancelAfter > 0 && int(script.shown.size()) >= script.cancelAfter;
        }
        TScriptedProgress& script;
        int printPolls = 0;
    };

    bool refusing_ = false;
};
