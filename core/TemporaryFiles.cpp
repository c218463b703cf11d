#include "core/TemporaryFiles.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// Each slot holds a path of its own (malloc'd) or null. The signal handler reads the slots; listing
// stores a filled path in one step and unlisting takes it out in one step before freeing it, so the
// handler never sees a path being written or freed.
std::atomic<char*> listed[MaxListedTemporaryFiles];

constexpr int HandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void RemoveListedAndDie(int signal) {
    for (std::atomic<char*>& slot : listed)
        if (char* path = slot.load())
            unlink(path);
    // The process ends as it would have without the handler: same signal, default action.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

} // namespace

int ListTemporaryFile(const std::string& path) {
    for (int i = 0; i < MaxListedTemporaryFiles; ++i) {
        if (listed[i].load())
            continue;
        char* copy = static_cast<char*>(std::malloc(path.size() + 1));
        if (!copy)
            return -1;
        std::memcpy(copy, path.c_str(), path.size() + 1);
        char* empty = nullptr;
        if (listed[i].compare_exchange_strong(empty, copy))
            return i;
        std::free(copy);
    }
    return -1;
}

void UnlistTemporaryFile(int ticket) {
    if (ticket < 0 || ticket >= MaxListedTemporaryFiles)
        return;
    std::free(listed[ticket].exchange(nullptr));
}

std::vector<std::string> ListedTemporaryFiles() {
    std::vector<std::string> paths;
    for (std::atomic<char*>& slot : listed)
        if (const char* path = slot.load())
            paths.emplace_back(path);
    return paths;
}

void HandleRunSignals() {
    for (int signal : HandledSignals) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = RemoveListedAndDie;
        sigemptyset(&action.sa_mask);
        for (int other : HandledSignals)
            sigaddset(&action.sa_mask, other); // one cleanup at a time
        sigaction(signal, &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}
