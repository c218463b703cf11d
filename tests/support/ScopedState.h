// Scope guards for the process-wide state of core/ProcessState.h: a test that changes a piece uses one,
// so the piece is back when the test ends, also when an assertion leaves the test early. Every test
// binary fails a test that leaves a piece changed (ProcessStateListener).
//
//   ScopedProcessState keep;                      every piece of the binary's list, put back at the end
//   ScopedValue<int> trace(QdlTraceOn, 1);        one variable (switches, trace streams, ExecutionLog)
//   ScopedMessageBoxHandler boxes(Recorder);      the message-box handler
//   ScopedWindowExceptionHandler thrown(Keep);    the window exception handler (platform/WinUser.h)
//   ScopedResources table(&resources);            the registered resources (platform/WinResource.h)
//   ScopedExecutionLog log(path);                 an execution log of the test's own (opened on path
//                                                 unless it is ""), as ExecutionLog
//   ScopedEnv cups("CUPS_SERVER", server);        an environment variable (tests/support/ScopedEnv.h)
//   ScopedCurrentDir here(folder);                the current directory (tests/support/TempFolder.h)
//   ScopedConfigHome config;                      the registry location (tests/support/ScopedConfigHome.h)
#pragma once

#include <string>
#include <utility>

#include "core/ProcessState.h"
#include "core/TExecutionLog.h"
#include "platform/WinResource.h"
#include "platform/WinUser.h"
#include "tests/support/ProcessStateListener.h"
#include "tests/support/ScopedEnv.h"

class ScopedProcessState {
public:
    ScopedProcessState() : capture_(TestProcessState().Take()) {}
    ~ScopedProcessState() { TestProcessState().Restore(capture_); }
    ScopedProcessState(const ScopedProcessState&) = delete;
    ScopedProcessState& operator=(const ScopedProcessState&) = delete;

private:
    TProcessState::Capture capture_;
};

template <class T> class ScopedValue {
public:
    ScopedValue(T& variable, T value) : variable_(variable), saved_(variable) {
        variable_ = std::move(value);
    }
    ~ScopedValue() { variable_ = saved_; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& variable_;
    T saved_;
};

class ScopedMessageBoxHandler {
public:
    explicit ScopedMessageBoxHandler(MessageBoxHandler handler) : saved_(SetMessageBoxHandler(handler)) {}
    ~ScopedMessageBoxHandler() { SetMessageBoxHandler(saved_); }
    ScopedMessageBoxHandler(const ScopedMessageBoxHandler&) = delete;
    ScopedMessageBoxHandler& operator=(const ScopedMessageBoxHandler&) = delete;

private:
    MessageBoxHandler saved_;
};

class ScopedWindowExceptionHandler {
public:
    explicit ScopedWindowExceptionHandler(WindowExceptionHandler handler)
        : saved_(SetWindowExceptionHandler(handler)) {}
    ~ScopedWindowExceptionHandler() { SetWindowExceptionHandler(saved_); }
    ScopedWindowExceptionHandler(const ScopedWindowExceptionHandler&) = delete;
    ScopedWindowExceptionHandler& operator=(const ScopedWindowExceptionHandler&) = delete;

private:
    WindowExceptionHandler saved_;
};

// Registers a table for one scope (it must be valid: Registered() says whether it was taken).
class ScopedResources {
public:
    explicit ScopedResources(const ResourceTable* table) : saved_(RegisteredResources()) {
        registered_ = RegisterResources(table);
    }
    ~ScopedResources() { RegisterResources(saved_); }
    ScopedResources(const ScopedResources&) = delete;
    ScopedResources& operator=(const ScopedResources&) = delete;

    bool Registered() const { return registered_; }

private:
    const ResourceTable* saved_;
    bool registered_ = false;
};

class ScopedExecutionLog {
public:
    explicit ScopedExecutionLog(const std::string& file = "") : previous_(ExecutionLog) {
        if (!file.empty())
            log_.Open(file.c_str());
        ExecutionLog = &log_;
    }
    ~ScopedExecutionLog() { ExecutionLog = previous_; }
    ScopedExecutionLog(const ScopedExecutionLog&) = delete;
    ScopedExecutionLog& operator=(const ScopedExecutionLog&) = delete;

    TExecutionLog& Log() { return log_; }

private:
    TExecutionLog log_;
    TExecutionLog* previous_;
};
