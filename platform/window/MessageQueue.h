// The message queue of the GTK thread, its timers, and the nested loops of modal dialogs, menus and
// message boxes.
//
// Contract:
// - Posted messages wait in order; GLib's main context runs (GTK events, timers) until one is there.
//   QueueTake looks, in this order, for a posted message that matches the filter, then WM_QUIT once
//   PostQuitMessage was called (it matches every filter), then WM_PAINT of a visible window that has
//   an update region: as GetMessage does on Windows.
// - Timers are GLib timeout sources owned here; each expiry posts one WM_TIMER (wParam: the id, lParam:
//   the TIMERPROC or 0), never a second one while the first still waits, as on Windows.
// - RunModalLoop pumps and dispatches until `done` answers true; a WM_QUIT that arrives meanwhile ends
//   the loop and is posted again for the outer loop. An exception from a window procedure leaves it.
#pragma once

#include <functional>

#include "platform/WinUser.h"

void QueuePost(const MSG& message);
// Posts a WM_MOUSEMOVE, taking the place of one of the same window still waiting last in the queue.
void QueuePostMove(const MSG& message);
// Posts in front of every waiting message (TranslateMessage's WM_CHAR).
void QueuePostFront(const MSG& message);
bool QueueTake(MSG* message, HWND window, UINT min, UINT max, bool remove);
// Forgets the posted messages of a window being destroyed.
void QueueForgetWindow(HWND window);
size_t QueuedCount();
void QueueQuit(int exitCode);
// Runs the GLib events that are ready without waiting.
void PumpPendingEvents();
BOOL QueueGetMessage(MSG* message, HWND window, UINT min, UINT max);

UINT_PTR StartTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure);
bool StopTimer(HWND window, UINT_PTR id);
void StopWindowTimers(HWND window);
size_t TimerCount();

void RunModalLoop(const std::function<bool()>& done, HWND dialog = nullptr);

// The current time of the messages (the monotonic clock in milliseconds) and the cursor position.
DWORD MessageTime();
