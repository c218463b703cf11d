/*
 * Registers three pieces of process-wide state with a checker, each as a name, a function that
 * shows the current value and a function that captures it. The capture returns a closure that puts
 * the captured value back. The two hooks are read through their own setters, so showing them also
 * writes them briefly.
 */
#include "app/AppProcessState.h"

#include <sstream>

#include "app/TOVXCommandLine.h"
#include "core/ProcessState.h"

namespace {

// The hooks are read by swapping them out and back in: the setters are the only access there is.
TOVXCommandLine::UsageSink CurrentUsageSink() {
    // Passing null installs the default sink, not an empty one, until the next line puts the real
    // one back.
    TOVXCommandLine::UsageSink current = TOVXCommandLine::SetUsageSink(nullptr);
    TOVXCommandLine::SetUsageSink(current);
    return current;
}

TOVXCommandLine::PrinterDevmodeReader CurrentDevmodeReader() {
    TOVXCommandLine::PrinterDevmodeReader current = TOVXCommandLine::SetPrinterDevmodeReader(nullptr);
    TOVXCommandLine::SetPrinterDevmodeReader(current);
    return current;
}

} // namespace

void AddAppProcessState(TProcessState& state) {
    state.Add(
        "command-line PDF setup",
        [] {
            std::ostringstream os;
            CommandLine.PdfSetup.Print(os);
            return os.str();
        },
        [] {
            // The closure owns a copy, so later edits of CommandLine.PdfSetup do not reach the
            // saved one.
            TPDFPrinterSetup saved = CommandLine.PdfSetup;
            return TProcessState::RestoreFn([saved] { CommandLine.PdfSetup = saved; });
        });
    state.Add(
        "usage sink",
        [] { return TProcessState::ShowAddress(reinterpret_cast<const void*>(CurrentUsageSink())); },
        [] {
            TOVXCommandLine::UsageSink saved = CurrentUsageSink();
            return TProcessState::RestoreFn([saved] { TOVXCommandLine::SetUsageSink(saved); });
        });
    state.Add(
        "printer DEVMODE reader",
        [] { return TProcessState::ShowAddress(reinterpret_cast<const void*>(CurrentDevmodeReader())); },
        [] {
            TOVXCommandLine::PrinterDevmodeReader saved = CurrentDevmodeReader();
            return TProcessState::RestoreFn([saved] { TOVXCommandLine::SetPrinterDevmodeReader(saved); });
        });
}
