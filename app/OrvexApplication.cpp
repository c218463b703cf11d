#include "app/OrvexApplication.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/RunCatching.h"
#include "app/SplitCommandLine.h"
#include "app/TOVXCommandLine.h"
#include "app/TOVXDialogs.h"
#include "app/TOVXProgressDialog.h"
#include "app/TOVXView.h"
#include "app/print/TKIVDevmode.h"
#include "app/ui/OrvexResources.h"
#include "app/ui/ReportCallbackFailure.h"
#include "app/ui/TKIVBitmapped.h"
#include "app/ui/TKIVStrings.h"
#include "app/ui/TKIVWindowBase.h"
#include "canvas/ole/TOleObjectCache.h"
#include "core/PerfCounter.h"
#include "core/TExecutionLog.h"
#include "core/TStrStream.h"
#include "core/TraceState.h"
#include "platform/WinBase.h"
#include "platform/WinUser.h"

namespace {

// A batch run's messages: the error log keeps them, the user sees them unless the run is silent.
void ReportMessages(const TStr& text, bool failed) {
    if (text.Length() == 0)
        return;
    LogLine(text);
    if (!CommandLine.Silent) {
        std::FILE* out = failed ? stderr : stdout;
        std::fputs(text.c_str(), out);
        if (text.c_str()[text.Length() - 1] != '\n')
            std::fputc('\n', out);
    }
}

// The program's resources registered for the run, and whatever was registered before put back after it.
class TOVXRegisteredResources {
public:
    TOVXRegisteredResources() : previous_(RegisteredResources()) {
        std::string problem;
        if (!RegisterOrvexResources(&problem))
            ExecutionLog->Error(nullptr, ("Error registering the resources: " + problem).c_str());
    }
    ~TOVXRegisteredResources() { RegisterResources(previous_); }
    TOVXRegisteredResources(const TOVXRegisteredResources&) = delete;
    TOVXRegisteredResources& operator=(const TOVXRegisteredResources&) = delete;

private:
    const ResourceTable* previous_;
};

} // namespace

bool RunBatchJob(TOVXView& view) {
    LogLine("Exec 'OVXView->PrepareMainWindow ()'");
    view.PrepareMainWindow();
    if (CommandLine.PdfOutput) {
        TStr text("");
        // The stream writes into text, so what PrintPDF reports and the error line added below
        // come out together in one report.
        TStrStream messages(&text);
        const TPDFPrinterSetup setup = CommandLine.PdfSetup;
        const bool ok = view.PrintPDF(false, CommandLine.PdfOutputName.c_str(), setup, &messages,
                                      CommandLine.ReportFile.c_str());
        if (!ok)
            messages << "ERROR, PDF FILE '" << view.PdfOutputName().c_str() << "' NOT CREATED!\n";
        ReportMessages(text, !ok);
        return ok;
    }
    // Only a null name takes the printer from the view's printer information. A name that is still
    // empty after this is passed to PrintDocument as nullptr.
    if (CommandLine.PrinterName.IsNull())
        CommandLine.PrinterName = view.PrinterInfo().PrinterName();
    const bool printed =
        view.PrintDocument(CommandLine.ReportFile.c_str(),
                           CommandLine.PrinterName.Length() == 0 ? nullptr : CommandLine.PrinterName.c_str(),
                           CommandLine.GetPrinterSetup());
    if (!printed) {
        TStr text("");
        text.Stream() << "ERROR, REPORT '" << CommandLine.ReportFile.c_str() << "' NOT PRINTED!\n";
        ReportMessages(text, true);
    }
    return printed;
}

TStr MainWindowTitle() {
    TStr title;
    title.Stream() << "Orvex "
                   << "2.0.0.49"
                   << "-x32";
    return title;
}

int RunInteractive(TOVXView& view, TOVXDisplayOpener openDisplay) {
    if (!openDisplay || !openDisplay()) {
        ExecutionLog->Error(nullptr,
                            "Error: no display to show the preview window on (DISPLAY is not set, or "
                            "its X server cannot be reached); use /pdf, /p or /pt with a report to "
                            "run without a window");
        return 1;
    }
    TKIVWindowBase::RegisterClass(nullptr, resProgramIcon, resProgramSmallIcon);
    LogLine("Exec 'TKIVBitmapped::Initialize ()'");
    TKIVBitmapped::Initialize();
    view.SetProgressSource(std::make_unique<TOVXDialogProgressSource>());
    view.SetDialogs(std::make_unique<TOVXDialogs>(view));
    view.Create(0, MainWindowTitle().c_str(), WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL, CW_USEDEFAULT,
                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr);
    if (!view.Handle()) {
        // The toolkit showed why; without its window the program has nothing to run.
        LogLine("Error: the main window could not be created; the program ends");
        return 1;
    }
    // Always maximised, whatever the system asks for.
    ShowWindow(view.Handle(), SW_SHOWMAXIMIZED);
    view.PrepareMainWindow();
    if (view.Handle()) // closing the window during the first layout leaves none
        UpdateWindow(view.Handle());

    return RunMessageLoop(LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(resMainAccelerators)));
}

int RunMessageLoop(HACCEL accelerators) {
    MSG message;
    for (;;) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0)
            break; // the quit message
        if (got < 0) {
            ExecutionLog->Error(nullptr, "Error: the window messages cannot be read; the program ends");
            return 1;
        }
        if (!accelerators || !TranslateAcceleratorA(message.hwnd, accelerators, &message)) {
            TranslateMessage(&message);
            // A message that fails is reported as a failing window callback is, and the loop goes on:
            // one bad paint or command must not end the user's session.
            try {
                DispatchMessageA(&message);
            } catch (...) {
                ReportCallbackFailure(std::current_exception());
            }
        }
    }
    return 0;
}

void ShutDownToolkit() {
    TKIVBitmapped::FreeAll();
    TKIVWindowBase::UnregisterClass();
    TKIVStrings::Clear();
    TKIVStrings::SetModule(nullptr);
}

int RunOrvex(int argc, const char* const* argv, TOVXInteractiveRun interactive) {
    SYSTEMTIME start;
    GetLocalTime(&start);
    const TStr startStamp = TExecutionLog::FormatStamp(start);
    InitPerfCounter();
    ExecutionLog = new TExecutionLog();
    // The strings, menus and dialogs that the windows and the usage dialog ask for by id; the table is
    // checked as it is registered, so a mistake in the lists shows at once.
    const TOVXRegisteredResources resources;
    // /prn2pdf reads the printer's DEVMODE through the print layer.
    const TOVXCommandLine::PrinterDevmodeReader previousReader =
        TOVXCommandLine::SetPrinterDevmodeReader(ReadPrinterDevmode);

    std::vector<TStr> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i] ? argv[i] : "");
    if (!CommandLine.ParseArguments(args)) {
        TOVXCommandLine::SetPrinterDevmodeReader(previousReader);
        return 1;
    }
    const TStr tail = JoinCommandLine(argc - 1, argv + 1);
    ExecutionLog->WriteVersionLine(startStamp.c_str(), tail.c_str());

    int exitCode = 0;
    LogLine("Exec 'AfxOleInit'");
    LogLine("Exec 'OleInitialize'");
    // GDI devices open the documents that reports name through this system's document libraries.
    const TWinOleCacheFactory previousOle = InstallOleObjectCache();
    if (CommandLine.LogCommand)
        LogCommandOn = 1;
    TOVXView* view = nullptr;
    TStr failure;
    const bool ran = RunCatching(
        " while running the program",
        [&] {
            view = new TOVXView();
            if (CommandLine.IsBatch()) {
                exitCode = RunBatchJob(*view) ? 0 : 1;
            } else if (interactive) {
                exitCode = interactive(*view);
            } else {
                ExecutionLog->Error(nullptr,
                                    "No window can be shown: the interactive preview is not available; "
                                    "use /pdf, /p or /pt with a report");
                exitCode = 1;
            }
        },
        failure);
    if (!ran) {
        ExecutionLog->Error(nullptr, failure);
        exitCode = 1;
    }
    delete view;
    SetWinOleCacheFactory(previousOle);
    ShutDownToolkit();
    TOVXCommandLine::SetPrinterDevmodeReader(previousReader);
    ExecutionLog->WriteTerminated();
    return exitCode;
}
