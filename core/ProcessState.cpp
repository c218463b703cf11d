#include "core/ProcessState.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "core/BusyScope.h"
#include "core/TExecutionLog.h"
#include "core/TemporaryFiles.h"
#include "core/TraceState.h"
#include "platform/MenuTable.h"
#include "platform/RegistryProvider.h"
#include "platform/WinResource.h"
#include "platform/WinUser.h"
#include "platform/WindowBackend.h"

void TProcessState::Add(std::string name, ShowFn show, CaptureFn capture, SettlesFn settles) {
    pieces_.push_back({std::move(name), std::move(show), std::move(capture), std::move(settles)});
}

TProcessState::Capture TProcessState::Take() const {
    Capture c;
    for (const Piece& p : pieces_) {
        c.shown.push_back(p.show());
        // A piece that is only checked gets an empty function, which keeps both lists in step with
        // pieces_; Restore skips it.
        c.restore.push_back(p.capture ? p.capture() : RestoreFn());
    }
    return c;
}

std::vector<TProcessState::Change> TProcessState::Changed(const Capture& before) const {
    std::vector<Change> changes;
    // Matching is by index, so a capture belongs to the list it was taken from. Pieces added since
    // the capture have no earlier text and are left out.
    for (size_t i = 0; i < pieces_.size() && i < before.shown.size(); ++i) {
        const Piece& p = pieces_[i];
        std::string now = p.show();
        // settles is asked only when the texts differ, and gets the captured text first, then the
        // present one.
        if (now == before.shown[i] || (p.settles && p.settles(before.shown[i], now)))
            continue;
        changes.push_back({p.name, before.shown[i], now});
    }
    return changes;
}

// Closures run in list order, the order in which the pieces were added.
void TProcessState::Restore(const Capture& before) const {
    for (const RestoreFn& restore : before.restore)
        if (restore)
            restore();
}

std::string TProcessState::ShowAddress(const void* p) {
    // What operator<< prints for a null pointer depends on the library, so null gets a fixed word.
    if (!p)
        return "null";
    std::ostringstream os;
    os << p;
    return os.str();
}

namespace {

// ---- platform

// The handler is read by swapping it out and back in: the setter is the only access there is.
MessageBoxHandler CurrentMessageBoxHandler() {
    // For a moment between the two calls no handler is installed, so no message box may be raised
    // from another thread meanwhile.
    MessageBoxHandler current = SetMessageBoxHandler(nullptr);
    SetMessageBoxHandler(current);
    return current;
}

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("(unknown)");
}

// Keeps an unset variable (nullopt) apart from one set to the empty text; SetEnv needs the
// difference to remove the one and write the other.
std::optional<std::string> Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

void SetEnv(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

std::string ShowEnv(const char* name) {
    // An empty HOME shows as "HOME=", a missing one as "HOME unset", so going from one to the
    // other counts as a change.
    std::optional<std::string> v = Env(name);
    return std::string(name) + (v ? "=" + *v : " unset");
}

// ---- core

std::string ShowExecutionLog() {
    // Tested first because the silent and open flags are read through the pointer.
    if (!ExecutionLog)
        return "null";
    return TProcessState::ShowAddress(ExecutionLog) + (ExecutionLog->IsSilent() ? " silent" : " shown") +
           (ExecutionLog->IsOpen() ? " open" : " closed");
}

} // namespace

void AddCoreProcessState(TProcessState& state) {
    state.Add(
        "message-box handler",
        [] { return TProcessState::ShowAddress(reinterpret_cast<const void*>(CurrentMessageBoxHandler())); },
        [] {
            MessageBoxHandler saved = CurrentMessageBoxHandler();
            return TProcessState::RestoreFn([saved] { SetMessageBoxHandler(saved); });
        });
    state.Add(
        "window exception handler",
        [] {
            return TProcessState::ShowAddress(reinterpret_cast<const void*>(CurrentWindowExceptionHandler()));
        },
        [] {
            WindowExceptionHandler saved = CurrentWindowExceptionHandler();
            return TProcessState::RestoreFn([saved] { SetWindowExceptionHandler(saved); });
        });
    // The backend is installed once and stays (a display is not closed again): going from the headless
    // one to another settles. What lives in it (windows, queued messages, timers) must not leak.
    state.Add(
        "window backend", [] { return std::string(CurrentWindowBackend().Name()); }, nullptr,
        [](const std::string& before, const std::string&) { return before == "headless"; });
    state.Add(
        "window layer", [] { return CurrentWindowBackend().ShowState(); }, nullptr);
    state.Add("window classes", ShowWindowClasses, nullptr);
    state.Add(
        "menus", [] { return std::to_string(LiveMenuCount()) + " live"; }, nullptr);
    state.Add(
        "resources", [] { return TProcessState::ShowAddress(RegisteredResources()); },
        [] {
            const ResourceTable* saved = RegisteredResources();
            return TProcessState::RestoreFn([saved] { RegisterResources(saved); });
        });
    // Temporary files of the run (core/TemporaryFiles.h): every one is unlisted by whoever made it.
    state.Add(
        "temporary files",
        [] {
            std::string shown;
            for (const std::string& path : ListedTemporaryFiles())
                shown += path + ";";
            return shown;
        },
        nullptr);
    state.Add("current directory", CurrentDirectory, [] {
        std::string saved = CurrentDirectory();
        return TProcessState::RestoreFn([saved] {
            if (chdir(saved.c_str()) != 0) {
                // A folder that is gone cannot be entered again; Changed reports it.
            }
        });
    });
    state.Add(
        "registry location", [] { return ShowEnv("XDG_CONFIG_HOME") + ", " + ShowEnv("HOME"); },
        [] {
            std::optional<std::string> config = Env("XDG_CONFIG_HOME"), home = Env("HOME");
            return TProcessState::RestoreFn([config, home] {
                SetEnv("XDG_CONFIG_HOME", config);
                SetEnv("HOME", home);
            });
        });

    // The read-only keys mounted in the registry (platform/RegistryProvider.h): the installed fonts'
    // list, and the lists tests mount in its place.
    state.Add(
        "registry mounts",
        [] {
            std::string shown;
            for (const auto& [path, provider] : CurrentRegistryMounts())
                shown += path + "=" + TProcessState::ShowAddress(provider.get()) + ";";
            return shown;
        },
        [] {
            RegistryMounts saved = CurrentRegistryMounts();
            return TProcessState::RestoreFn([saved] { RestoreRegistryMounts(saved); });
        },
        // Mounting the system's own font list on first use is a cache being filled, not a leak.
        [](const std::string& before, const std::string& after) {
            return after.size() > before.size() && after.compare(0, before.size(), before) == 0 &&
                   after.find("CurrentVersion") != std::string::npos;
        });
    state.AddPointer("PlaceLog", PlaceLog);
    state.AddPointer("CanvasLog", CanvasLog);
    state.AddPointer("PdfLog", PdfLog);
    state.AddVariable("QdlTraceOn", QdlTraceOn);
    state.AddVariable("LogCommandOn", LogCommandOn);
    state.Add(
        "canvas trace printer dumper",
        [] { return TProcessState::ShowAddress(reinterpret_cast<const void*>(CanvasTracePrinterDumper())); },
        [] {
            PrinterSettingsDumper saved = CanvasTracePrinterDumper();
            return TProcessState::RestoreFn([saved] { SetCanvasTracePrinterDumper(saved); });
        });
    // Checked only: a scope ends by unwinding, and queued work runs when the outermost one ends.
    state.Add(
        "busy scopes",
        [] { return std::to_string(BusyDepth()) + " open, " + std::to_string(BusyQueued()) + " waiting"; },
        nullptr);
    state.Add("execution log", ShowExecutionLog, [] {
        TExecutionLog* saved = ExecutionLog;
        bool silent = saved && saved->IsSilent();
        return TProcessState::RestoreFn([saved, silent] {
            ExecutionLog = saved;
            if (saved)
                saved->SetSilent(silent);
        });
    });
}
