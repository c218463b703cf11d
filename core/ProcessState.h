// TProcessState: the program's process-wide state, listed in one place, each piece with a way to show
// its value and to put a taken value back. Tests use it to prove that a test leaves nothing changed
// (tests/support/ProcessStateListener.h) and to restore what a test changes (ScopedProcessState).
//
// The pieces, by the library that owns them, and the function that lists them:
//   platform  "message-box handler"      SetMessageBoxHandler (platform/WinUser.h)
//             "window exception handler" SetWindowExceptionHandler (platform/WinUser.h)
//             "window backend"           SetWindowBackend (platform/WindowBackend.h); installing the
//                                        GTK backend settles (it stays for the process)
//             "window layer"             the backend's live windows, queued messages, timers (checked)
//             "window classes"           RegisterClassExA (checked), "menus" live HMENUs (checked)
//             "resources"                RegisterResources (platform/WinResource.h)
//             "current directory"        getcwd / chdir (the node streamer moves into a report's folder)
//             "registry location"        $XDG_CONFIG_HOME and $HOME, which RegistryFilePath reads
//             "registry mounts"          MountRegistryKey (platform/RegistryProvider.h); the fonts' list
//                                        mounted on first use settles (a cache)
//   core      "PlaceLog", "CanvasLog", "PdfLog", "QdlTraceOn", "LogCommandOn",
//             "canvas trace printer dumper"                 (core/TraceState.h)
//             "busy scopes"              open scopes and waiting work, checked only (core/BusyScope.h)
//             "execution log"            ExecutionLog and its silence (core/TExecutionLog.h)
//             "temporary files"          the run's listed temporary files (core/TemporaryFiles.h),
//                                        checked only: none may stay listed after a test
//                                        -> AddCoreProcessState, below (platform's pieces too: platform
//                                           sits below core and keeps no list of its own)
//   qdl       "abort hook", "call depth", "system tables"    -> AddQdlProcessState (qdl/QdlProcessState.h)
//   canvas    "FontsToEmbed"                                 -> AddCanvasProcessState
//                                                               (canvas/CanvasProcessState.h)
//   canvas/text, platform gdi  "GDI handles" (live handles, checked only), "installed-font table"
//             (built once: a cache), "font faces" (opened once: a cache, not listed)
//                                                            -> AddTextProcessState
//                                                               (canvas/text/TextProcessState.h)
//   canvas/gdi "OLE cache factory"  SetWinOleCacheFactory (canvas/gdi/TWinOleCache.h)
//                                                            -> AddGdiProcessState
//                                                               (canvas/gdi/GdiProcessState.h)
//   app       "command-line PDF setup", "usage sink", "printer DEVMODE reader"
//                                                            -> AddAppProcessState (app/AppProcessState.h)
//   app/ui    "toolbar images" (made once: a cache), "toolbar image variants", "string cache"
//                                                            -> AddUiProcessState (app/ui/UiProcessState.h)
//   app view  "traced view", "current print progress"       -> AddAppViewProcessState
//                                                               (app/AppViewProcessState.h)
//
// Contract:
// - A piece has a name, a Show function (the value as text: two values are the same when their texts
//   are), a Restore maker (captures the present value and returns what puts it back; null for a piece
//   that can only be checked, such as the call depth, which only unwinding restores), and an optional
//   Settles predicate: a change from `before` to `after` that it accepts is a cache being filled (the
//   system tables, built once per process), not a leak.
// - Take captures every piece; Changed lists the pieces whose text differs from a capture (settled
//   caches left out); Restore puts every restorable piece of a capture back.
// - One thread; the list is built once (by a test main) and read-only afterwards.
//
// Adding a library's state: write `void Add<Lib>ProcessState(TProcessState&)` in the library (one Add,
// AddVariable or AddPointer per piece), name the pieces in the table above, and have the test main of
// the library's test binaries call it (tests/support/TestMain.cpp: one ORVEX_TEST_STATE_<LIB> switch
// per library, set by the orvex_test_main_<level> target the binary links).
#pragma once

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class TProcessState {
public:
    using ShowFn = std::function<std::string()>;
    using RestoreFn = std::function<void()>;
    using CaptureFn = std::function<RestoreFn()>;
    using SettlesFn = std::function<bool(const std::string& before, const std::string& after)>;

    struct Piece {
        std::string name;
        ShowFn show;
        CaptureFn capture; // null: checked only
        SettlesFn settles; // null: every change counts
    };

    // One captured value of every piece, in list order.
    struct Capture {
        std::vector<std::string> shown;
        std::vector<RestoreFn> restore;
    };

    // A difference found by Changed.
    struct Change {
        std::string name;
        std::string before;
        std::string after;
    };

    void Add(std::string name, ShowFn show, CaptureFn capture, SettlesFn settles = nullptr);
    // A variable of a type that streams (numbers, pointers): shown with operator<<, restored by assignment.
    template <class T> void AddVariable(std::string name, T& variable) {
        Add(
            std::move(name),
            [&variable] {
                std::ostringstream os;
                os << variable;
                return os.str();
            },
            [&variable] {
                T saved = variable;
                return RestoreFn([&variable, saved] { variable = saved; });
            });
    }
    // A pointer variable (shown as its address, or "null").
    template <class T> void AddPointer(std::string name, T*& variable) {
        Add(
            std::move(name), [&variable] { return ShowAddress(reinterpret_cast<const void*>(variable)); },
            [&variable] {
                T* saved = variable;
                return RestoreFn([&variable, saved] { variable = saved; });
            });
    }

    const std::vector<Piece>& Pieces() const { return pieces_; }
    Capture Take() const;
    std::vector<Change> Changed(const Capture& before) const;
    void Restore(const Capture& before) const;

    static std::string ShowAddress(const void* p);

private:
    std::vector<Piece> pieces_;
};

// The pieces of platform and core (see the table above).
void AddCoreProcessState(TProcessState& state);
