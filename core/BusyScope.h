// TBusyScope: a run that polls window messages is in progress: a layout (the pagination loop and every
// node placement), a print job, a PDF run. The messages those polls dispatch can ask for what would free
// what the run is using (the document, its pages, the tree's methods, a trace stream that a placement has
// wrapped); while a scope exists such requests are refused (IsBusy) or wait (RunWhenIdle).
//
// Contract:
// - Scopes nest; IsBusy is true while any exists.
// - RunWhenIdle(work) runs work at once when no scope exists; otherwise it queues it, and the outermost
//   scope runs the queue in order when it ends, with no scope open (so the work is not itself refused as
//   busy). A queued work that throws is dropped; nothing escapes the scope's destructor. The work runs
//   inside the call that held the outermost scope, after that call is done with what it used.
// - One thread; no locks.
#pragma once

#include <cstddef>
#include <functional>

class TBusyScope {
public:
    TBusyScope();
    ~TBusyScope();
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
};

bool IsBusy();
void RunWhenIdle(std::function<void()> work);

// For the process-state check: the scopes open now and the work waiting for them.
int BusyDepth();
size_t BusyQueued();
