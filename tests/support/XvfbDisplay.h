// An X display of the test's own: Xvfb started on a free display number, driven with xdotool and read
// back with ImageMagick's import, for every test that opens windows (never the user's display).
//
// Contract:
// - Header-only, free of GoogleTest and of the program's libraries.
// - Start() runs `Xvfb -displayfd` (the server picks a free display and writes its number), waits for
//   the number (10 s at most) and points this process at it: DISPLAY set, WAYLAND_DISPLAY removed,
//   GDK_BACKEND=x11, NO_AT_BRIDGE=1 (no accessibility bus to look for), GSETTINGS_BACKEND=memory (the
//   file chooser's settings stay out of the user's); each is put back by Stop().
//   False with Error() when Xvfb is missing, fails or says nothing.
// - Stop() (also the destructor) ends the server and waits for it; a test process that dies takes its
//   server with it (the parent-death signal).
// - Xdotool runs xdotool with the arguments on this display (mind that `mousemove --sync` waits
//   forever when the pointer is already there); Capture writes a screenshot of one X
//   window (`import -window ID`) into a file, and fails at once for a window that is gone. Both answer
//   whether the tool succeeded.
// - One display per process at a time: GTK keeps the display it opened for the rest of the process.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ScopedEnv.h"
#include "tests/support/ToolRun.h"

class XvfbDisplay {
public:
    static constexpr const char* Xvfb = "/usr/bin/Xvfb";
    static constexpr const char* XdotoolPath = "/usr/bin/xdotool";
    static constexpr const char* Import = "/usr/bin/import";
    static constexpr const char* Timeout = "/usr/bin/timeout";
    // A screenshot takes well under a second; the bound only ends a wait for a window that went.
    static constexpr int CaptureSeconds = 30;

    XvfbDisplay() = default;
    ~XvfbDisplay() { Stop(); }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool Start(int width = 1280, int height = 1024) {
        for (const char* tool : {Xvfb, XdotoolPath, Import, Timeout})
            if (access(tool, X_OK) != 0)
                return Fail(std::string(tool) + " is missing (scripts/install-deps.sh installs it)");
        int fds[2];
        if (pipe(fds) != 0)
            return Fail("pipe failed");
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const std::string fd = std::to_string(fds[1]);
        pid_ = fork();
        if (pid_ < 0)
            return Fail("fork failed");
        if (pid_ == 0) {
            setsid();
            prctl(PR_SET_PDEATHSIG, SIGTERM); // a test that dies leaves no server behind
            close(fds[0]);
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, 0);
                dup2(null, 1);
                dup2(null, 2);
            }
            execl(Xvfb, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                  "-noreset", (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        while (number.find('\n') == std::string::npos && poll(&wait, 1, 10000) > 0) {
            char buffer[16];
            ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            number.append(buffer, size_t(n));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            Stop();
            return Fail("Xvfb gave no display number");
        }
        display_ = ":" + number.substr(0, number.find('\n'));
        env_.clear();
        env_.push_back(std::make_unique<ScopedEnv>("DISPLAY", display_));
        env_.push_back(std::make_unique<ScopedEnv>("WAYLAND_DISPLAY", nullptr));
        env_.push_back(std::make_unique<ScopedEnv>("GDK_BACKEND", "x11"));
        env_.push_back(std::make_unique<ScopedEnv>("NO_AT_BRIDGE", "1"));
        env_.push_back(std::make_unique<ScopedEnv>("GSETTINGS_BACKEND", "memory"));
        return true;
    }

    void Stop() {
        while (!env_.empty())
            env_.pop_back(); // the last one set is put back first
        StopChild(&pid_);
    }

    // xdotool ARGS... on this display; its output in *output when given.
    bool Xdotool(const std::vector<std::string>& args, std::string* output = nullptr) const {
        std::string command = "DISPLAY=" + display_ + " " + XdotoolPath;
        for (const std::string& a : args)
            command += " " + ShellQuote(a);
        TToolResult r = RunTool(command + " 2>/dev/null");
        if (output)
            *output = r.output;
        return r.status == 0;
    }

    // The X id of the first visible window whose name matches the pattern, "" when there is none.
    std::string VisibleWindow(const std::string& namePattern) const {
        std::string found;
        Xdotool({"search", "--onlyvisible", "--name", namePattern}, &found);
        return found.substr(0, found.find('\n'));
    }

    // A screenshot of X window `id` as an image file (the format by the file's extension). import, told of
    // a window that does not exist, waits for someone to pick one with the mouse: a window that has gone
    // fails here first, and one that goes meanwhile when the bound ends the wait.
    bool Capture(unsigned long id, const std::string& file) const {
        char window[32];
        std::snprintf(window, sizeof window, "0x%lx", id);
        if (!Xdotool({"getwindowgeometry", window}))
            return false;
        return RunTool(std::string(Timeout) + " -k 5 " + std::to_string(CaptureSeconds) + " " + Import +
                       " -display " + display_ + " -window " + window + " " + ShellQuote(file) +
                       " >/dev/null 2>&1")
                   .status == 0;
    }

    const std::string& Display() const { return display_; }
    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& why) {
        error_ = why;
        return false;
    }

    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
    std::vector<std::unique_ptr<ScopedEnv>> env_;
};
