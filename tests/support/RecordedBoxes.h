// The message boxes a test's code shows, recorded instead of shown: each as "CAPTION: text", in order.
//
// Contract: header-only, core level. ScopedBoxRecording installs the recording message-box handler
// (platform/WinUser.h) with an empty list and puts the previous handler back when it ends; Boxes() is
// the list (one per test binary), each box answered IDOK.
#pragma once

#include <string>
#include <vector>

#include "platform/WinUser.h"

inline std::vector<std::string>& RecordedBoxes() {
    static std::vector<std::string> boxes;
    return boxes;
}

inline int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    RecordedBoxes().push_back(std::string(caption ? caption : "") + ": " + (text ? text : ""));
    return IDOK;
}

class ScopedBoxRecording {
public:
    ScopedBoxRecording() : previous_(SetMessageBoxHandler(RecordBox)) { RecordedBoxes().clear(); }
    ~ScopedBoxRecording() { SetMessageBoxHandler(previous_); }
    ScopedBoxRecording(const ScopedBoxRecording&) = delete;
    ScopedBoxRecording& operator=(const ScopedBoxRecording&) = delete;

    const std::vector<std::string>& Boxes() const { return RecordedBoxes(); }

private:
    MessageBoxHandler previous_;
};
