// How fast the preview window paints, on a display of its own (Xvfb) through the GTK backend: a page
// change to a page whose metafile is not made yet, a page change to a cached page, and a zoom step on a
// cached page, at 100% (96 pixels an inch), each from the command to the end of its WM_PAINT (the window's
// image ready) and to the screen showing it; beside them the time pdftoppm takes to render the same page
// of the PDF road at the same resolution (a process of its own, its start included).
//
//     preview_bench REPORT.qdf REPORT.pdf [ROUNDS]
//
// Medians over the rounds (default 7); each round goes through pages 2 to 7 of a fresh layout (no page
// cached), back through them (all cached), and zooms in and out on a cached page.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/TOVXView.h"
#include "app/ui/OrvexResources.h"
#include "app/ui/TKIVBitmapped.h"
#include "app/ui/TKIVWindowBase.h"
#include "core/TExecutionLog.h"
#include "platform/WinUser.h"
#include "platform/window/GtkWindowBackend.h"
#include "tests/support/ToolRun.h"
#include "tests/support/XvfbDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Dispatches until the window shows its last paint (10 s at most).
void PumpUntilShown(HWND window) {
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!WindowShowsItsPaint(window) && Clock::now() < end) {
        Pump();
        FlushDisplay();
    }
}

struct Times {
    std::vector<double> paint, shown;
};

// Runs a command on the view, paints it at once and waits for the screen.
template <class Command> void Measure(TOVXView& view, Times& times, Command&& command) {
    Pump();
    const auto start = Clock::now();
    command();
    UpdateWindow(view.Handle());
    const auto painted = Clock::now();
    PumpUntilShown(view.Handle());
    times.paint.push_back(Ms(start, painted));
    times.shown.push_back(Ms(start, Clock::now()));
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Report(const char* what, const Times& t, double target) {
    const double paint = Median(t.paint);
    std::printf("%-34s %9.2f %9.2f   target %4.0f ms: %s\n", what, paint, Median(t.shown), target,
                paint <= target ? "met" : "missed");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: preview_bench REPORT.qdf REPORT.pdf [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
    XvfbDisplay display;
    if (!display.Start(1280, 1024) || !InstallGtkWindowBackend()) {
        std::fprintf(stderr, "no display: %s\n", display.Error().c_str());
        return 1;
    }
    ExecutionLog = new TExecutionLog();
    ExecutionLog->SetSilent(true);
    RegisterOrvexResources();
    TKIVWindowBase::RegisterClass(nullptr, resProgramIcon, resProgramSmallIcon);
    TKIVBitmapped::Initialize();

    TOVXView view;
    view.PrinterInfo().UseNativePDF(TPDFPrinterSetup());
    view.PrinterInfo().SetPaperSize(21000, 29700, 1);
    view.Create(0, "Orvex 2.0.0.49-x32", WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL, 0, 0, 1280, 1024,
                nullptr, nullptr);
    if (!view.Handle()) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    ShowWindow(view.Handle(), SW_SHOW);
    PumpUntilShown(view.Handle());

    Times uncached, cached, zoom;
    int pages = 0;
    for (int round = 0; round < rounds; ++round) {
        view.OpenReport(argv[1]); // a fresh layout: no page has its metafile
        pages = view.Document().Pages().Count();
        if (pages < 8) {
            std::fprintf(stderr, "the report needs 8 pages at least (it has %d)\n", pages);
            return 1;
        }
        view.ResetView(true);
        view.Invalidate();
        UpdateWindow(view.Handle());
        PumpUntilShown(view.Handle());
        for (int page = 1; page < 7; ++page)
            Measure(view, uncached, [&] { view.GotoPage(page); });
        for (int page = 5; page >= 0; --page)
            Measure(view, cached, [&] { view.GotoPage(page); });
        for (int step = 0; step < 3; ++step) {
            Measure(view, zoom, [&] { view.SetZoom(view.Zoom() + OVXView::ZoomStep), view.Invalidate(); });
            Measure(view, zoom, [&] { view.SetZoom(view.Zoom() - OVXView::ZoomStep), view.Invalidate(); });
        }
    }

    std::vector<double> poppler;
    const std::string image = "/tmp/orvex-preview-bench-" + std::to_string(getpid());
    for (int round = 0; round < rounds; ++round) {
        const auto start = Clock::now();
        RunTool("pdftoppm -r 96 -f 2 -l 2 -singlefile -png " + ShellQuote(argv[2]) + " " + ShellQuote(image));
        poppler.push_back(Ms(start, Clock::now()));
    }
    std::remove((image + ".png").c_str());

    std::printf("preview of %s (%d pages), %d rounds, medians in ms\n", argv[1], pages, rounds);
    std::printf("%-34s %9s %9s\n", "", "painted", "on screen");
    Report("page change, page not cached", uncached, 30);
    Report("page change, page cached", cached, 5);
    Report("zoom step, page cached", zoom, 30);
    std::printf("%-34s %9.2f   (the same page, 96 dpi, a process of its own)\n", "pdftoppm", Median(poppler));
    view.DestroyWindow();
    Pump();
    return 0;
}
