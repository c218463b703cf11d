// Generous bounds for tests of large generated inputs: elapsed wall time and the growth of the process's
// peak resident size. They guard against costs that grow faster than the input (a quadratic copy, a
// record read once per name of it), with limits many times what the sound code needs; they time nothing.
//
// Contract: header-only and free of GoogleTest. ElapsedSince is in seconds; PeakRssKiB is the peak
// resident size of the process so far (getrusage), which only grows. PeakAddressSpaceKiB is the peak of
// the process's virtual size (VmPeak in /proc/self/status), which also only grows: it counts memory asked
// for and never touched, so a huge allocation that is freed before use still shows. 0 when unknown.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <string>

inline double ElapsedSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

inline long PeakAddressSpaceKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 7, "VmPeak:") == 0)
            return std::stol(line.substr(7));
    return 0;
}

// The bounds the large-input tests share: far above what linear work takes. An unoptimised build with
// the sanitizers runs the same work some twenty times slower, so its time bound is ten times as large
// (the faults these bounds catch cost hundreds of times more than the sound code at these sizes).
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr double kGenerousSeconds = 50.0;
#else
constexpr double kGenerousSeconds = 5.0;
#endif
constexpr long kGenerousGrowthKiB = 256L * 1024;
