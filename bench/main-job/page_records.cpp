// What the recorded pages of a report cost: the report is laid out as the PDF road lays it out (native
// PDF measuring), then played onto a PDF file; prints the page count, the time of each half, and the
// heap bytes that the recorded pages hold per page (the heap in use with the pages laid out, less the
// heap in use before, the tree and the file already released).
//
//     page_records REPORT.qdf OUT.pdf
#include <malloc.h>

#include <chrono>
#include <cstdio>

#include "app/TOVXCommandLine.h"
#include "app/TOVXView.h"
#include "core/TExecutionLog.h"
#include "core/TStrStream.h"

namespace {

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: page_records REPORT.qdf OUT.pdf\n");
        return 2;
    }
    ExecutionLog = new TExecutionLog();
    ExecutionLog->SetSilent(true);
    TOVXView view;
    TStr text("");
    TStrStream messages(&text);

    const TPDFPrinterSetup setup = CommandLine.PdfSetup;
    int32_t width = 0, height = 0;
    setup.GetPageSize(width, height);
    view.PrinterInfo().UseNativePDF(setup);
    view.Document().AddFile(argv[1]);
    const size_t before = HeapInUse();
    auto start = std::chrono::steady_clock::now();
    if (view.Document().Dispose(&messages, width, height, view.PrinterInfo(), false, nullptr, true) ==
        TOVXDisposal::Failed) {
        std::fprintf(stderr, "layout failed: %s\n", text.c_str());
        return 1;
    }
    const double layout = Since(start);
    const size_t held = HeapInUse() - before;
    const int32_t pages = view.Document().Pages().Count();

    start = std::chrono::steady_clock::now();
    const bool written = view.PrintPDF(true, argv[2], setup, &messages, nullptr);
    const double playback = Since(start);
    std::printf("pages %d  layout %.3f s  PDF %.3f s  recorded pages %.1f KB per page%s\n", pages, layout,
                playback, pages > 0 ? held / 1024.0 / pages : 0.0, written ? "" : "  (PDF NOT WRITTEN)");
    return written ? 0 : 1;
}
