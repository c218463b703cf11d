// Process, time and performance-counter services, with the Windows names.
//
// Contract:
// - QueryPerformanceCounter reads CLOCK_MONOTONIC in nanoseconds; QueryPerformanceFrequency is therefore
//   always 1000000000. Both always succeed.
// - CloseHandle closes any handle of our layer (platform/KernelObject.h); a null, invalid or already
//   closed handle fails with ERROR_INVALID_HANDLE.
// - GetLocalTime fills the local wall-clock time (the TZ rules of the C library), milliseconds included.
// - MulDiv computes number * numerator / denominator in 64 bits, rounded to the nearest (halves away from
//   zero); -1 when the denominator is 0 or the result does not fit 32 bits, as on Windows.
#pragma once

#include "platform/WinTypes.h"

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;     // 1..12
    WORD wDayOfWeek; // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
static_assert(sizeof(SYSTEMTIME) == 16);

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

BOOL CloseHandle(HANDLE handle);

DWORD GetCurrentProcessId();
int MulDiv(int number, int numerator, int denominator);
void GetLocalTime(SYSTEMTIME* time);
