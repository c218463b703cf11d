// TExecutionLog: the one error-reporting path of the program, and the error-log file.
//
// Contract:
// - One process-wide instance (ExecutionLog), created by the entry function before the command line is
//   parsed and never deleted. The error-log file opens at most once, from the /errorlog option, and stays
//   open to the end; every line is flushed as it is written, so nothing is lost at exit.
// - Every line in the error log starts with "YYYY-MM-DD hh:mm:ss 0xPPPP - " (local time, process id in
//   upper-case hex, at least four digits). GetStream and Write/Error refresh that prefix; lines written
//   through a fetched stream carry the time of the latest refresh by anyone.
// - Error writes the text to the error log when open and, unless the run is silent, shows it in a message
//   box captioned "ERROR" (platform/WinUser.h: on stderr while there is no display).
// - Everything is written in the C locale. The clock and the process id can be replaced (SetClock) so that
//   tests check exact lines.
// - One thread; no locks.
#pragma once

#include <fstream>
#include <ostream>

#include "core/TStr.h"
#include "core/indentstream.h"
#include "platform/WinBase.h"
#include "platform/WinTypes.h"

class TExecutionLog {
public:
    using TimeSource = void (*)(SYSTEMTIME* now);
    using ProcessIdSource = DWORD (*)();

    TExecutionLog() = default;
    ~TExecutionLog();
    TExecutionLog(const TExecutionLog&) = delete;
    TExecutionLog& operator=(const TExecutionLog&) = delete;

    // Closes an open error log; with a name, opens that file for appending (created when missing). A file
    // that cannot be opened, and a name that is no regular file (a FIFO, a folder, a device: checked by the
    // one non-blocking open, so nothing waits for a reader), leaves no error log and reports nothing.
    void Open(const char* fileName);
    bool IsOpen() const { return file_ != nullptr; }

    // The prefixing line stream, its prefix refreshed; nullptr when no error log is open. Callers write
    // whole lines and flush.
    std::ostream* GetStream();
    // Writes text with the prefix at the start of each of its lines, adding a final newline when missing.
    // Nothing when the text is empty or no error log is open.
    void Write(const char* text);
    void Error(HWND owner, const char* text);
    void Error(HWND owner, const TStr& text) { Error(owner, text.c_str()); }

    void SetSilent(bool silent) { silent_ = silent; }
    bool IsSilent() const { return silent_; }

    // nullptr restores the real clock (GetLocalTime) or process id (GetCurrentProcessId).
    void SetClock(TimeSource now, ProcessIdSource processId);

    // The lines of a run: /errorlog opens the log and writes the first; the entry function writes the
    // version line after parsing and the last line at the end. Each does nothing without an error log.
    void OpenForRun(const char* fileName); // Open, then "EXECUTION STARTED 2.0.0.49"
    void WriteVersionLine(const char* startStamp, const char* commandLine);
    void WriteTerminated(); // "EXECUTION TERMINATED"

    // "YYYY-MM-DD hh:mm:ss", the start stamp of the version line.
    static TStr FormatStamp(const SYSTEMTIME& time);

private:
    void RefreshPrefix();
    void Close();

    std::ofstream* file_ = nullptr;
    indentstream* lines_ = nullptr;
    bool silent_ = false;
    char prefix_[67] = "";
    TimeSource now_ = nullptr;
    ProcessIdSource processId_ = nullptr;
};

extern TExecutionLog* ExecutionLog;

// One diagnostic line in the error log of the run (ExecutionLog->Write): nothing while there is no
// execution log or no error-log file.
void LogLine(const char* text);
inline void LogLine(const TStr& text) {
    LogLine(text.c_str());
}

// One error of the run (ExecutionLog->Error: the log's error line and, unless the run is silent, a box
// over `owner`): nothing while there is no execution log.
void LogError(HWND owner, const char* text);
inline void LogError(HWND owner, const TStr& text) {
    LogError(owner, text.c_str());
}
