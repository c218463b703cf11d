// TOVXCommandLine: the run's configuration from its command line, and the usage text.
//
// Contract:
// - One process-wide instance, CommandLine, with the defaults below; the start of the program fills it
//   (ParseArguments) and everything after reads it. Its PdfSetup is the current PDF setup of the whole run
//   (the PDF dialog edits this same instance).
// - Options start with '-' or with '/'. "-x" is always an option; "/x" is an option only when x is a
//   known option name (without regard to case), otherwise it is a path (so "/home/a.qdf" is a report).
//   Unknown options and a third positional argument show the usage text (through the usage sink) and make
//   the parse fail.
// - /silent and /errorlog act before anything else is parsed, wherever they stand, so that every
//   message of the parse already goes where the run wants it. A later /errorlog replaces an earlier one.
// - Relative report, list and output names are made absolute against the folder the program was started
//   in (the layout later changes the current directory to each report's folder). An '@' list keeps its
//   '@'.
// - Numbers that do not fit a field are clamped, never wrapped: page sizes and the OLE resolution to the
//   int32 range, the 16-bit paper width and length of the printer setup to 1..32767.
#pragma once

#include <vector>

#include "app/pdf/TPDFPrinterSetup.h"
#include "app/print/TKIVPrinterSetup.h"
#include "core/TStr.h"

class TOVXCommandLine {
public:
    TStr ReportFile;
    TStr PrinterName;
    TStr PdfOutputName;
    bool PdfOutput = false;
    bool Preview = false;
    bool Batch = false;
    bool LogCommand = false;
    bool Silent = false;
    TPDFPrinterSetup PdfSetup;
    TKIVPrinterSetup PrinterSetup;

    // Splits the command tail (SplitCommandLine) and parses the arguments.
    bool Parse(const char* commandTail);
    // Parses arguments that are already split (the program's argv without the program name). False when
    // the command line is wrong; the usage text has then been shown.
    bool ParseArguments(const std::vector<TStr>& args);

    void SetPaperSize(const char* name);
    void SetReportFile(const char* text) { ReportFile = text; }
    TKIVPrinterSetup GetPrinterSetup() const { return PrinterSetup; }
    bool IsBatch() const { return !ReportFile.IsNull() && Batch && !Preview; }

    // Where the usage text goes: the interactive program shows it in its help dialog; without a window it
    // goes where WriteUsageText puts it (the default sink). message is empty or the invalid-command text.
    using UsageSink = void (*)(const TStr& message);
    static UsageSink SetUsageSink(UsageSink sink);
    static void ShowUsage(const TStr& message);

    // /prn2pdf reads the named printer's DEVMODE through the print layer, which installs the reader at
    // start-up; without one the printer cannot be read and the setup stays as it is.
    using PrinterDevmodeReader = bool (*)(const char* printer, DEVMODEA* devmode);
    static PrinterDevmodeReader SetPrinterDevmodeReader(PrinterDevmodeReader reader);

    // The folder relative names are made absolute against; null means the current directory at parse
    // time (the folder the program was started in).
    void SetStartFolder(const char* folder) { startFolder_ = folder; }

private:
    void MakeAbsolute(TStr& name) const;

    TStr startFolder_;
};

// The usage text, lines joined and ended by CR LF.
const char* UsageText();
// The message and the usage text, with LF line ends, into the error log when it is open and, unless the
// run is silent, to stderr.
void WriteUsageText(const TStr& message);

extern TOVXCommandLine CommandLine;
