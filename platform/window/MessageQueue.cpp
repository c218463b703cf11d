/*
 * Keeps the waiting messages, the quit request and the timer table for one thread, without locks.
 * GLib callbacks and callers post into the deque; QueueTake hands out posted messages first, then
 * the quit flag, then paint messages made up on the spot from the windows' update state. The
 * blocking loops alternate between QueueTake and one GLib iteration, so anything posted from a
 * callback is seen on the next turn. A timer lives both as a GLib source and as a table entry, and
 * StopTimer removes the two together with its waiting message.
 */
#include "platform/window/MessageQueue.h"

#include <deque>
#include <map>

#include "platform/WinError.h"
#include "platform/window/WindowTable.h"

namespace {

std::deque<MSG>& Queue() {
    static std::deque<MSG> queue;
    return queue;
}
// A flag and not a queued message, so that messages posted before or after the quit request are
// still delivered ahead of it. A second request before it is taken just replaces the code.
bool quitPending = false;
int quitCode = 0;

// A null window lets every message through; otherwise the message must be for that window or for a
// control directly inside it. A range of 0 to 0 means no range, while 0 to 5 is an ordinary one.
bool Matches(const MSG& m, HWND window, UINT min, UINT max) {
    if (window) {
        bool mine = m.hwnd == window;
        if (!mine)
            if (WindowEntry* entry = FindWindowEntry(m.hwnd))
                mine = entry->kind == WindowKind::Control && entry->parent == window;
        if (!mine)
            return false;
    }
    return (min == 0 && max == 0) || (m.message >= min && m.message <= max);
}

struct Timer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    TIMERPROC procedure = nullptr;
    guint source = 0;
};
std::map<std::pair<HWND, UINT_PTR>, Timer>& Timers() {
    static std::map<std::pair<HWND, UINT_PTR>, Timer> timers;
    return timers;
}
UINT_PTR nextThreadTimer = 1;

gboolean TimerExpired(gpointer data) {
    auto* key = static_cast<std::pair<HWND, UINT_PTR>*>(data);
    auto found = Timers().find(*key);
    if (found == Timers().end())
        return G_SOURCE_REMOVE;
    const Timer& t = found->second;
    // GLib keeps firing while the program is busy; skipping here keeps a slow handler from finding
    // a pile of ticks. The source stays alive and tries again at the next expiry.
    for (const MSG& m : Queue())
        if (m.message == WM_TIMER && m.hwnd == t.window && m.wParam == t.id)
            return G_SOURCE_CONTINUE; // one waits already
    MSG m{};
    m.hwnd = t.window;
    m.message = WM_TIMER;
    m.wParam = t.id;
    m.lParam = reinterpret_cast<LPARAM>(t.procedure);
    QueuePost(m);
    return G_SOURCE_CONTINUE;
}

void FreeKey(gpointer data) {
    delete static_cast<std::pair<HWND, UINT_PTR>*>(data);
}

// A tick posted before the timer was stopped would otherwise still reach the window or its
// TIMERPROC afterwards.
void ForgetTimerMessages(HWND window, UINT_PTR id) {
    auto& q = Queue();
    for (auto it = q.begin(); it != q.end();)
        it = it->message == WM_TIMER && it->hwnd == window && it->wParam == id ? q.erase(it) : it + 1;
}

} // namespace

DWORD MessageTime() {
    return DWORD(g_get_monotonic_time() / 1000);
}

void QueuePost(const MSG& message) {
    MSG m = message;
    if (!m.time)
        m.time = MessageTime();
    Queue().push_back(m);
    // Makes a blocking GLib iteration return, so that the loop around it looks at the queue again.
    g_main_context_wakeup(nullptr);
}

void QueuePostMove(const MSG& message) {
    auto& q = Queue();
    // Only the last message is looked at, so the order against other input holds: in move, button
    // down, move, both moves stay.
    if (!q.empty() && q.back().message == WM_MOUSEMOVE && q.back().hwnd == message.hwnd)
        q.pop_back();
    QueuePost(message);
}

void QueuePostFront(const MSG& message) {
    MSG m = message;
    if (!m.time)
        m.time = MessageTime();
    Queue().push_front(m);
    g_main_context_wakeup(nullptr);
}

bool QueueTake(MSG* message, HWND window, UINT min, UINT max, bool remove) {
    auto& q = Queue();
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!Matches(*it, window, min, max))
            continue;
        *message = *it;
        if (remove)
            q.erase(it);
        return true;
    }
    if (quitPending) {
        *message = MSG{};
        message->message = WM_QUIT;
        message->wParam = WPARAM(quitCode);
        message->time = MessageTime();
        // A look without removal leaves the request pending, so a later call finds it again.
        if (remove)
            quitPending = false;
        return true;
    }
    // Paint the window that waited longest... any order will do; the first found in creation order.
    for (HWND handle : LiveWindows()) {
        WindowEntry* e = FindWindowEntry(handle);
        if (!e || !e->invalid || e->kind != WindowKind::TopLevel || !e->window ||
            !gtk_widget_get_visible(e->window))
            continue;
        MSG paint{};
        paint.hwnd = handle;
        paint.message = WM_PAINT;
        if (!Matches(paint, window, min, max))
            continue;
        paint.time = MessageTime();
        *message = paint;
        // Nothing is cleared here, whatever `remove` says: the same paint message comes back on
        // each call until the window's update region is emptied elsewhere.
        return true;
    }
    return false;
}

void QueueForgetWindow(HWND window) {
    auto& q = Queue();
    for (auto it = q.begin(); it != q.end();)
        it = it->hwnd == window ? q.erase(it) : it + 1;
}

size_t QueuedCount() {
    return Queue().size() + (quitPending ? 1 : 0);
}

void QueueQuit(int exitCode) {
    quitPending = true;
    quitCode = exitCode;
    g_main_context_wakeup(nullptr);
}

void PumpPendingEvents() {
    // Bounded: a source that is always ready must not keep the caller here.
    for (int i = 0; i < 1000 && g_main_context_pending(nullptr); ++i)
        g_main_context_iteration(nullptr, FALSE);
}

BOOL QueueGetMessage(MSG* message, HWND window, UINT min, UINT max) {
    for (;;) {
        if (QueueTake(message, window, min, max, true))
            return message->message == WM_QUIT ? FALSE : TRUE;
        g_main_context_iteration(nullptr, TRUE);
    }
}

// Without a window the caller's id is ignored and a fresh one is returned, which StopTimer then
// needs together with the null window. With a window, an existing timer of the same id is
// replaced.
UINT_PTR StartTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure) {
    if (!window)
        id = nextThreadTimer++;
    StopTimer(window, id);
    Timer t;
    t.window = window;
    t.id = id;
    t.procedure = procedure;
    // Windows' shortest timer is 10 ms.
    t.source = g_timeout_add_full(G_PRIORITY_DEFAULT, milliseconds < 10 ? 10 : milliseconds, TimerExpired,
                                  new std::pair<HWND, UINT_PTR>(window, id), FreeKey);
    Timers()[{window, id}] = t;
    // Zero would read as failure, so a window's timer 0 reports 1, though it stays stored under 0.
    return id == 0 && window ? 1 : id;
}

bool StopTimer(HWND window, UINT_PTR id) {
    auto found = Timers().find({window, id});
    if (found == Timers().end())
        return false;
    // Removing the source also runs FreeKey on the key it was given, so the key must not be freed
    // here.
    g_source_remove(found->second.source);
    Timers().erase(found);
    ForgetTimerMessages(window, id);
    return true;
}

void StopWindowTimers(HWND window) {
    // The ids are collected first because StopTimer erases from the map, which would invalidate
    // the iterator of a running loop.
    std::vector<UINT_PTR> ids;
    for (const auto& [key, t] : Timers())
        if (key.first == window)
            ids.push_back(key.second);
    for (UINT_PTR id : ids)
        StopTimer(window, id);
}

size_t TimerCount() {
    return Timers().size();
}

void RunModalLoop(const std::function<bool()>& done, HWND dialog) {
    while (!done()) {
        MSG m;
        if (!QueueTake(&m, nullptr, 0, 0, true)) {
            g_main_context_iteration(nullptr, TRUE);
            continue;
        }
        if (m.message == WM_QUIT) {
            // Taking the message cleared the flag; setting it again with the same code lets the
            // enclosing loop end too.
            QueueQuit(int(m.wParam));
            return;
        }
        // The dialog gets first refusal, and a message it handled must not be dispatched a second
        // time.
        if (dialog && IsDialogMessageA(dialog, &m))
            continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}
