// ScopedFileSizeLimit: a full disk for the files this process writes, without root or a file system of
// its own: the soft RLIMIT_FSIZE, under which a write past `bytes` into a regular file is cut short and
// the next one fails with EFBIG, as a write onto a full disk does with ENOSPC.
//
// Contract: header-only and free of GoogleTest. While the object lives the limit applies to every
// regular file the process writes (keep the scope to the call under test) and SIGXFSZ is ignored, so the
// failure reaches the writer instead of ending the process; the destructor puts both back. Ok() is false
// when the limit could not be set (the test should then skip).
#pragma once

#include <signal.h>
#include <sys/resource.h>

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &savedAction_);
        if (getrlimit(RLIMIT_FSIZE, &saved_) != 0)
            return;
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~ScopedFileSizeLimit() {
        if (ok_)
            setrlimit(RLIMIT_FSIZE, &saved_);
        sigaction(SIGXFSZ, &savedAction_, nullptr);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    bool Ok() const { return ok_; }

private:
    rlimit saved_{};
    struct sigaction savedAction_ {};
    bool ok_ = false;
};
