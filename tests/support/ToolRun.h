// Outside tools for tests: run a shell command, capture what it prints, and quote arguments for it.
//
// Contract: header-only and free of GoogleTest. RunTool runs the command through the shell and returns
// its exit status (-1 when it could not run or did not exit normally) with what it wrote to standard
// output; standard error stays the test's unless the command redirects it. ShellQuote wraps one argument
// in single quotes so the shell passes it verbatim. StopChild ends a helper process the test forked (a
// display, a scheduler) and reaps it, so no zombie outlives the test; it leaves *pid at -1.
#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct TToolResult {
    int status = -1;
    std::string output;
};

inline TToolResult RunTool(const std::string& command) {
    TToolResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    int raw = pclose(pipe);
    result.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

inline std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline void StopChild(pid_t* pid) {
    if (*pid <= 0)
        return;
    kill(*pid, SIGTERM);
    int status = 0;
    waitpid(*pid, &status, 0);
    *pid = -1;
}
