// The toolkit's window tests: the display (tests/support/WindowTestDisplay.h) with the toolkit's window
// class registered and the built-in images built, and a window with one bitmapped button.
//
// Contract:
// - UiWindowTest (a fixture) needs the display, registers the class and builds the image variants (of
//   its image too: 48 x 48 of opaque red 200); at the end it empties the queue, frees the variants and
//   unregisters the class, so the process state is as before. A test destroys the windows it made
//   (their objects do).
// - ButtonWindow is a TKIVWindow of 320 x 160 at screen (40, 40) holding a TKIVButtonBitmapped (id 9,
//   tooltip "Stampa", alpha 180, posting command 809 to the window) at client (20, 20) and a second one
//   at (74, 20) (tooltip "Mostra una pagina", posting 810), both drawn from the image it is given. It
//   records the commands it gets. Show() shows it and waits until it shows its paint.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/TKIVBitmapped.h"
#include "app/ui/TKIVButtonBitmapped.h"
#include "app/ui/TKIVReactor.h"
#include "app/ui/TKIVWindow.h"
#include "tests/app/ui/UiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowTestDisplay.h"

class UiWindowTest : public testing::Test {
protected:
    void SetUp() override {
        display_ = TestDisplay();
        ASSERT_NE(display_, nullptr) << TestDisplayError();
        TKIVWindowBase::RegisterClass(nullptr, 107, 108);
        TKIVBitmapped::Initialize();
    }
    void TearDown() override {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        TKIVBitmapped::FreeAll();
        TKIVWindowBase::UnregisterClass();
    }

    // A point of a window's client area in screen coordinates.
    static POINT ScreenPoint(HWND window, int x, int y) {
        POINT p{x, y};
        ClientToScreen(window, &p);
        return p;
    }
    bool PointerAt(HWND window, int x, int y) { return PointerTo(*display_, ScreenPoint(window, x, y)); }
    bool Screenshot(HWND window, MagickPixels* pixels) {
        return CaptureWindow(*display_, window, folder_.File("shot.png"), pixels);
    }
    // Waits until the window has painted what it was last asked to.
    static bool Repainted(HWND window) {
        return PumpUntil([window] { return WindowShowsItsPaint(window); });
    }

    XvfbDisplay* display_ = nullptr;
    TempFolder folder_;
    // Opaque red 200; made before SetUp's Initialize, destroyed after every window.
    TKIVBitmapped image_{2000, 48, 48, SolidPixels(48, 48, 0, 0, 200, 255)};
};

class ButtonWindow : public TKIVWindow {
public:
    static constexpr int Command = 809;
    static constexpr int SecondCommand = 810;

    explicit ButtonWindow(const TKIVBitmapped* image) : image_(image) {}

    void OnAttach() override {
        TKIVWindow::OnAttach();
        button = new TKIVButtonBitmapped(9, image_, "Stampa", 180, new TKIVReactorWinCmd(Handle(), Command));
        button->SetPosition(20, 20);
        AddObject(button);
        second = new TKIVButtonBitmapped(10, image_, "Mostra una pagina", 180,
                                         new TKIVReactorWinCmd(Handle(), SecondCommand));
        second->SetPosition(74, 20);
        AddObject(second);
    }
    void OnCommand(int id, int notification, LPARAM lParam) override {
        commands.push_back(id);
        TKIVWindow::OnCommand(id, notification, lParam);
    }
    bool Show() {
        Create(0, "Toolkit window", WS_OVERLAPPEDWINDOW, 40, 40, 320, 160, nullptr, nullptr);
        if (!Handle())
            return false;
        ShowWindow(Handle(), SW_SHOW);
        return PumpUntil([this] { return WindowShowsItsPaint(Handle()); });
    }

    const TKIVBitmapped* image_;
    TKIVButtonBitmapped* button = nullptr;
    TKIVButtonBitmapped* second = nullptr;
    std::vector<int> commands;
};
