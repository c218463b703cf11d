// Helpers of the application's window tests: the display (tests/support/WindowTestDisplay.h) with the
// program's resources registered, and xdotool scripts played on a dialog while its modal loop runs.
//
// Contract:
// - AppWindowTest (a fixture) needs the test display with the GTK backend, registers the program's
//   resources and puts everything back at its end (the string cache emptied, the queue drained).
// - ClickOn gives the xdotool commands that click the centre of a dialog's control. PlayInBackground
//   runs xdotool commands one after the other in a background shell, so that the dialog's own loop runs
//   meanwhile.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/OrvexResources.h"
#include "tests/support/ScopedOrvexResources.h"
#include "tests/support/ToolRun.h"
#include "tests/support/WindowTestDisplay.h"

using XdotoolScript = std::vector<std::vector<std::string>>;

inline std::vector<std::string> ClickOn(HWND dialog, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    return {
        "mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
        "click",     "1"};
}

inline void PlayInBackground(const XvfbDisplay& display, const XdotoolScript& script) {
    const std::string xdotool = "DISPLAY=" + display.Display() + " " + XvfbDisplay::XdotoolPath;
    std::string commands;
    for (const std::vector<std::string>& run : script) {
        std::string line;
        if (run.size() == 2 && run[0] == "wait") {
            line = "for i in $(seq 200); do " + xdotool + " search --onlyvisible --name " +
                   ShellQuote(run[1]) + " >/dev/null && break; sleep 0.05; done";
        } else {
            line = xdotool;
            for (const std::string& a : run)
                line += " " + ShellQuote(a);
        }
        commands += (commands.empty() ? "" : "; ") + line;
    }
    RunTool("(" + commands + ") >/dev/null 2>&1 &");
}

class AppWindowTest : public testing::Test {
protected:
    ScopedOrvexResources resources_; // first made, last gone
    void SetUp() override {
        display_ = TestDisplay();
        ASSERT_NE(display_, nullptr) << TestDisplayError();
        ASSERT_TRUE(resources_.Registered());
    }
    void TearDown() override {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    XvfbDisplay* display_ = nullptr;
};
