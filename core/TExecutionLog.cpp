/*
 * Keeps one append-mode file stream and reaches it by two routes: GetStream hands out an
 * indentstream layered on that stream, while Write puts characters into the file directly and
 * inserts the prefix itself. Both routes share prefix_, which RefreshPrefix rewrites in place.
 * Open has to succeed first; until then the run lines and Write do nothing, though Error can still
 * show its box.
 */
#include "core/TExecutionLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <locale>

#include "core/OrvexVersion.h"
#include "platform/RegularFile.h"
#include "platform/WinUser.h"

TExecutionLog* ExecutionLog = nullptr;

TExecutionLog::~TExecutionLog() {
    Close();
}

void TExecutionLog::Close() {
    // lines_ was built on file_, so it goes first and never outlives the stream beneath it.
    delete lines_;
    lines_ = nullptr;
    delete file_;
    file_ = nullptr;
}

void TExecutionLog::Open(const char* fileName) {
    Close();
    if (!fileName)
        return;
    // The name comes from the command line: the one non-blocking open checks it first, so a FIFO without
    // a reader (on which the stream's open would block for good), a folder or a device gives no log.
    const int probe = OpenRegularFile(fileName, O_WRONLY | O_CREAT | O_APPEND);
    if (probe < 0)
        return;
    // The probe only tests the name and creates a missing file; the ofstream opens it again by
    // name.
    close(probe);
    auto* file = new std::ofstream(fileName, std::ios::out | std::ios::app | std::ios::binary);
    if (!file->is_open()) {
        delete file;
        return;
    }
    file->imbue(std::locale::classic());
    file_ = file;
    prefix_[0] = 0;
    // The line stream reads the prefix from prefix_ itself, so refreshing the buffer re-prefixes it.
    lines_ = new indentstream(file_, prefix_);
    lines_->imbue(std::locale::classic());
}

void TExecutionLog::SetClock(TimeSource now, ProcessIdSource processId) {
    now_ = now;
    processId_ = processId;
}

void TExecutionLog::RefreshPrefix() {
    SYSTEMTIME t{};
    if (now_)
        now_(&t);
    else
        GetLocalTime(&t);
    DWORD pid = processId_ ? processId_() : GetCurrentProcessId();
    // Process id 42 gives "0x002A"; a larger id simply widens the field.
    std::snprintf(prefix_, sizeof prefix_, "%04u-%02u-%02u %02u:%02u:%02u 0x%04X - ", unsigned(t.wYear),
                  unsigned(t.wMonth), unsigned(t.wDay), unsigned(t.wHour), unsigned(t.wMinute),
                  unsigned(t.wSecond), unsigned(pid));
}

std::ostream* TExecutionLog::GetStream() {
    if (!lines_)
        return nullptr;
    RefreshPrefix();
    return lines_;
}

void TExecutionLog::Write(const char* text) {
    if (!file_ || !text || !*text)
        return;
    // One refresh per call, so all lines of a multi-line text carry the same time.
    RefreshPrefix();
    bool atLineStart = true;
    for (const char* p = text; *p; ++p) {
        // The prefix waits for a line's first character, so "a\n" ends without a dangling prefix,
        // while "a\n\nb" gives three prefixed lines, the middle one otherwise empty.
        if (atLineStart)
            *file_ << prefix_;
        file_->put(*p);
        atLineStart = *p == '\n';
        if (atLineStart)
            file_->flush();
    }
    if (!atLineStart) {
        file_->put('\n');
        file_->flush();
    }
}

void TExecutionLog::Error(HWND owner, const char* text) {
    Write(text);
    // The box doesn't depend on the log being open, and null text shows as an empty message.
    if (!silent_)
        MessageBoxA(owner, text ? text : "", "ERROR", MB_OK | MB_ICONERROR);
}

void TExecutionLog::OpenForRun(const char* fileName) {
    Open(fileName);
    if (std::ostream* os = GetStream())
        *os << "EXECUTION STARTED " << OrvexVersionText << std::endl;
}

void TExecutionLog::WriteVersionLine(const char* startStamp, const char* commandLine) {
    if (std::ostream* os = GetStream())
        *os << "VERSION " << OrvexVersionText << " [Start:" << (startStamp ? startStamp : "")
            << "] - Command line: " << (commandLine ? commandLine : "") << std::endl;
}

void TExecutionLog::WriteTerminated() {
    if (std::ostream* os = GetStream())
        *os << "EXECUTION TERMINATED" << std::endl;
}

// Formats the caller's time and ignores now_, so a replaced clock has no effect here.
TStr TExecutionLog::FormatStamp(const SYSTEMTIME& t) {
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u", unsigned(t.wYear), unsigned(t.wMonth),
                  unsigned(t.wDay), unsigned(t.wHour), unsigned(t.wMinute), unsigned(t.wSecond));
    return TStr(stamp);
}

void LogLine(const char* text) {
    if (ExecutionLog)
        ExecutionLog->Write(text);
}

void LogError(HWND owner, const char* text) {
    if (ExecutionLog)
        ExecutionLog->Error(owner, text);
}
