// UnblockedFifo: a FIFO for tests of names that must be refused without waiting for a partner.
//
// Contract:
// - Header-only and free of GoogleTest. The constructor makes the FIFO (std::runtime_error when it
//   cannot); the destructor removes it.
// - A code path that blocks in open(2) on a FIFO would hang the test for good. So while the object
//   lives, a watchdog thread opens both ends after `patience` (a generous bound, not a timing of the
//   code), which lets any blocked opener return; Rescued() then tells the test that an open had to be
//   released that way, which is the fault the test looks for.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

class UnblockedFifo {
public:
    explicit UnblockedFifo(std::string path, std::chrono::seconds patience = std::chrono::seconds(10))
        : path_(std::move(path)) {
        if (mkfifo(path_.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo failed for " + path_);
        watchdog_ = std::thread([this, patience] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (cv_.wait_for(lock, patience, [this] { return done_; }))
                return;
            rescued_ = true;
            // Opening both ends releases a reader blocked in open (it finds a writer) and a writer
            // blocked in open (it finds a reader); closing them gives the reader its end of file.
            const int r = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
            const int w = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (w >= 0)
                close(w);
            if (r >= 0)
                close(r);
        });
    }
    ~UnblockedFifo() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        watchdog_.join();
        unlink(path_.c_str());
    }
    UnblockedFifo(const UnblockedFifo&) = delete;
    UnblockedFifo& operator=(const UnblockedFifo&) = delete;

    const std::string& Path() const { return path_; }
    bool Rescued() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return rescued_;
    }

private:
    std::string path_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    bool rescued_ = false;
    std::thread watchdog_;
};
