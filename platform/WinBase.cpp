/*
 * Answers Windows time, process and handle calls from POSIX clocks, getpid and the handle
 * registry, and scales integers with rounding. The two performance-counter functions share one
 * constant, so a difference in ticks divided by the frequency gives seconds. The functions that
 * return BOOL set the last error before they answer FALSE.
 */
#include "platform/WinBase.h"

#include <ctime>
#include <unistd.h>

#include "platform/KernelObject.h"
#include "platform/WinError.h"

namespace {

constexpr LONGLONG NanosecondsPerSecond = 1000000000;

} // namespace

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter) {
    if (!counter) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    counter->QuadPart = LONGLONG(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    frequency->QuadPart = NanosecondsPerSecond;
    return TRUE;
}

DWORD GetCurrentProcessId() {
    return DWORD(getpid());
}

void GetLocalTime(SYSTEMTIME* time) {
    if (!time)
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    time->wYear = WORD(local.tm_year + 1900);
    time->wMonth = WORD(local.tm_mon + 1);
    time->wDayOfWeek = WORD(local.tm_wday);
    time->wDay = WORD(local.tm_mday);
    time->wHour = WORD(local.tm_hour);
    time->wMinute = WORD(local.tm_min);
    // A leap second reads as the last ordinary second, as on Windows.
    time->wSecond = WORD(local.tm_sec > 59 ? 59 : local.tm_sec);
    time->wMilliseconds = WORD(now.tv_nsec / 1000000);
}

BOOL CloseHandle(HANDLE handle) {
    // The handle is retired before its object is deleted, so it no longer leads to freed memory.
    KernelObject* object = UnregisterHandle(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete object;
    return TRUE;
}

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    const int64_t product = int64_t(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    // Widened before negating, since -INT32_MIN does not fit an int.
    const uint64_t d = uint64_t(denominator < 0 ? -int64_t(denominator) : int64_t(denominator));
    // Rounds magnitudes and puts the sign back afterwards: -5 * 1 / 2 becomes (5 + 1) / 2 = 3,
    // then -3.
    const uint64_t q = (uint64_t(product < 0 ? -product : product) + d / 2) / d;
    // A negative result may reach 2147483648, one more than a positive one.
    if (q > uint64_t(INT32_MAX) + (negative ? 1 : 0))
        return -1;
    return negative ? int(-int64_t(q)) : int(q);
}
