/*
 * Turns the argument list into the fields of the process-wide CommandLine. Walk first groups the
 * arguments into steps, an option together with the values it consumed. ParseArguments then goes
 * over the steps twice: once for the options that steer messages, once in order for the rest, so a
 * later option overwrites an earlier one. Two replaceable hooks connect it to the outside, one for
 * showing the usage text and one for reading a printer. Page settings often go to both
 * PrinterSetup and PdfSetup, which code the same choice differently.
 */
#include "app/TOVXCommandLine.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

#include "app/SplitCommandLine.h"
#include "app/print/PaperSizeFromName.h"
#include "core/AbsolutePath.h"
#include "core/TExecutionLog.h"
#include "core/TStrStream.h"
#include "platform/AsciiCase.h"
#include "platform/WinSpool.h"

TOVXCommandLine CommandLine;

namespace {

enum class Opt {
    Preview,
    Max,
    Log,
    Silent,
    Collate,
    Copies,
    ErrorLog,
    PaperWidth,
    PaperLength,
    OleDpi,
    PaperSize,
    Pdf,
    Prn2Pdf,
    Portrait,
    Landscape,
    P,
    Pt
};

struct OptionName {
    const char* name;
    Opt option;
    bool takesValue; // consumes the next argument, whatever it begins with
};

// Names are compared whole, so p, pt and pdf cannot shadow each other and the order of entries
// does not matter.
const OptionName kOptions[] = {
    {"preview", Opt::Preview, false},
    {"max", Opt::Max, false},
    {"log", Opt::Log, false},
    {"silent", Opt::Silent, false},
    {"collate", Opt::Collate, false},
    {"copies", Opt::Copies, true},
    {"errorlog", Opt::ErrorLog, true},
    {"paperwidth", Opt::PaperWidth, true},
    {"paperlength", Opt::PaperLength, true},
    {"oledpi", Opt::OleDpi, true},
    {"papersize", Opt::PaperSize, true},
    {"pdf", Opt::Pdf, false},
    {"prn2pdf", Opt::Prn2Pdf, true},
    {"portrait", Opt::Portrait, false},
    {"landscape", Opt::Landscape, false},
    {"p", Opt::P, false},
    {"pt", Opt::Pt, false},
};

const OptionName* FindOption(const char* name) {
    for (const OptionName& o : kOptions)
        if (AsciiCaseCompare(o.name, name) == 0)
            return &o;
    return nullptr;
}

// '-' always starts an option; '/' only before a known option name, so absolute paths stay paths.
bool IsOptionArgument(const TStr& arg) {
    const char* s = arg.c_str();
    // A lone '-' counts too: its empty name matches no entry, so it ends as an unknown option.
    if (s[0] == '-')
        return true;
    return s[0] == '/' && FindOption(s + 1) != nullptr;
}

// One step of the walk over the arguments: a known option with the values it consumed, an unknown
// option, or a positional argument.
struct Step {
    enum Kind { Option, Unknown, Positional } kind = Positional;
    const OptionName* option = nullptr;
    const TStr* arg = nullptr;
    std::vector<const TStr*> values;
};

// Steps point into args, so args must outlive them unchanged. Values are consumed here once, which
// keeps both passes of the parse in agreement: "/copies /silent" makes "/silent" the value of
// copies, and the run does not become silent.
std::vector<Step> Walk(const std::vector<TStr>& args) {
    std::vector<Step> steps;
    const size_t n = args.size();
    for (size_t i = 0; i < n; ++i) {
        Step step;
        step.arg = &args[i];
        if (!IsOptionArgument(args[i])) {
            steps.push_back(step);
            continue;
        }
        step.option = FindOption(args[i].c_str() + 1);
        if (!step.option) {
            step.kind = Step::Unknown;
            steps.push_back(step);
            continue;
        }
        step.kind = Step::Option;
        if (step.option->option == Opt::Pdf) {
            // /pdf a [b]: b is the output name unless it is an option itself.
            if (i + 1 < n) {
                // The report is taken even if it looks like an option; only the second value is
                // tested. "/pdf a.qdf /silent" yields one value and then a separate Silent step.
                step.values.push_back(&args[++i]);
                if (i + 1 < n && !IsOptionArgument(args[i + 1]))
                    step.values.push_back(&args[++i]);
            }
        } else if (step.option->takesValue && i + 1 < n) {
            // When the option is the last argument, values stays empty and the parse has to cope
            // with that.
            step.values.push_back(&args[++i]);
        }
        steps.push_back(step);
    }
    return steps;
}

// The C library's strtod and strtol in the C locale: the leading number, the rest ignored.
double ReadDecimal(const char* text) {
    // Created once and kept for the process. With it "8.5" reads as 8.5 even where the user's
    // locale has a decimal comma.
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(text, nullptr, c);
}

// Converting an out-of-range double to an integer is undefined, so the limits are tested before
// the cast. The negated comparison also catches NaN, which becomes 0. So 3e9 gives INT32_MAX, -3e9
// gives INT32_MIN and 85.9 gives 85.
int32_t ClampToInt32(double x) {
    if (!(x > INT32_MIN))
        return x != x ? 0 : INT32_MIN;
    if (x >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(std::trunc(x));
}

// Never null, because SetUsageSink replaces null with the default; ShowUsage calls it without a
// test.
TOVXCommandLine::UsageSink usageSink = WriteUsageText;
TOVXCommandLine::PrinterDevmodeReader devmodeReader = nullptr;

} // namespace

void WriteUsageText(const TStr& message) {
    TStr text(message);
    text += UsageText();
    text.ReplaceAll("\r\n", "\n");
    LogLine(text);
    // A silent run shows nothing, not even the usage: the error log has it.
    if (!(ExecutionLog && ExecutionLog->IsSilent()))
        std::fputs(text.c_str(), stderr);
}

TOVXCommandLine::UsageSink TOVXCommandLine::SetUsageSink(UsageSink sink) {
    UsageSink previous = usageSink;
    usageSink = sink ? sink : WriteUsageText;
    return previous;
}

void TOVXCommandLine::ShowUsage(const TStr& message) {
    usageSink(message);
}

TOVXCommandLine::PrinterDevmodeReader TOVXCommandLine::SetPrinterDevmodeReader(PrinterDevmodeReader reader) {
    // Unlike the usage sink, null is stored as it is and means that there is no reader.
    PrinterDevmodeReader previous = devmodeReader;
    devmodeReader = reader;
    return previous;
}

void TOVXCommandLine::MakeAbsolute(TStr& name) const {
    const bool list = name.c_str()[0] == '@';
    const char* path = name.c_str() + (list ? 1 : 0);
    // A separate result is needed because path points into name's own buffer, which must stay
    // intact until the last line assigns it.
    TStr absolute;
    if (!AbsolutePath(absolute, path, startFolder_.IsNull() ? nullptr : startFolder_.c_str()))
        return; // empty, or too long to make absolute: kept as given, the open reports it
    TStr result(list ? "@" : "");
    result += absolute.c_str();
    name = result;
}

bool TOVXCommandLine::Parse(const char* commandTail) {
    std::vector<TStr> args;
    SplitCommandLine(commandTail, args);
    return ParseArguments(args);
}

bool TOVXCommandLine::ParseArguments(const std::vector<TStr>& args) {
    if (args.empty())
        return true;
    const std::vector<Step> steps = Walk(args);

    // First the options that decide where messages go, so the rest of the parse already obeys them.
    for (const Step& step : steps) {
        if (step.kind != Step::Option)
            continue;
        if (step.option->option == Opt::Silent) {
            Silent = true;
            if (ExecutionLog)
                ExecutionLog->SetSilent(true);
        } else if (step.option->option == Opt::ErrorLog && !step.values.empty() && ExecutionLog) {
            ExecutionLog->OpenForRun(step.values[0]->c_str());
        }
    }

    for (const Step& step : steps) {
        // Steps take effect as they are reached, so fields set before a wrong argument keep their
        // new values when the parse fails.
        if (step.kind == Step::Unknown) {
            TStr message;
            message.Stream() << "Invalid command '" << step.arg->c_str() << "'\r\n\r\n";
            ShowUsage(message);
            return false;
        }
        if (step.kind == Step::Positional) {
            // A report set by /pdf counts as well: after "/pdf a.qdf out.pdf" a further positional
            // argument becomes the printer name.
            if (ReportFile.IsNull()) {
                ReportFile = *step.arg;
                MakeAbsolute(ReportFile);
            } else if (PrinterName.IsNull()) {
                PrinterName = *step.arg;
            } else {
                ShowUsage(TStr(""));
                return false;
            }
            continue;
        }
        const char* value = step.values.empty() ? nullptr : step.values[0]->c_str();
        switch (step.option->option) {
        case Opt::Preview:
            Preview = true;
            break;
        // Silent and ErrorLog already took effect in the first pass; Max is accepted and changes
        // nothing.
        case Opt::Max:
        case Opt::Silent:
        case Opt::ErrorLog:
            break;
        case Opt::Log:
            LogCommand = true;
            break;
        case Opt::Collate:
            PrinterSetup.Collate = 1;
            break;
        case Opt::Copies:
            if (value) {
                static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
                errno = 0;
                // On overflow strtoll_l returns the nearest limit, so a huge number ends as
                // INT32_MAX. Zero, negative numbers and text without a leading number leave Copies
                // alone.
                const long long n = strtoll_l(value, nullptr, 10, c);
                if (n >= 1)
                    PrinterSetup.Copies = n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
            }
            break;
        case Opt::PaperWidth:
        case Opt::PaperLength:
            if (value) {
                const double x = ReadDecimal(value);
                // Also false for NaN and for text without a number, which reads as 0; both setups
                // then keep their size.
                if (x > 0) {
                    // The PDF setup gets ten times the value, the printer setup the whole part:
                    // 210.5 gives PageWidth 2105 and PaperWidth 210. For 40000 the printer field
                    // stops at 32767 while PageWidth becomes 400000.
                    const int16_t tenths = TKIVPrinterSetup::ClampPositive16(ClampToInt32(x));
                    if (step.option->option == Opt::PaperWidth) {
                        PdfSetup.PageWidth = ClampToInt32(x * 10);
                        PrinterSetup.PaperWidth = tenths;
                    } else {
                        PdfSetup.PageHeight = ClampToInt32(x * 10);
                        PrinterSetup.PaperLength = tenths;
                    }
                }
            }
            break;
        case Opt::OleDpi:
            if (value) {
                // The setting holds hundred times the value, so "1.5" is stored as 150.
                const double x = ReadDecimal(value);
                if (x > 0)
                    PdfSetup.HIDPIforOle = ClampToInt32(x * 100);
            }
            break;
        case Opt::PaperSize:
            SetPaperSize(value ? value : "<not specified>");
            break;
        case Opt::Pdf:
            if (!step.values.empty()) {
                PdfOutput = true;
                Batch = true;
                // Replaces a report named earlier, so "a.qdf /pdf b.qdf" prints b.qdf.
                ReportFile = *step.values[0];
                MakeAbsolute(ReportFile);
                if (step.values.size() > 1) {
                    PdfOutputName = *step.values[1];
                    MakeAbsolute(PdfOutputName);
                }
            }
            break;
        case Opt::Prn2Pdf:
            if (value) {
                LogLine("Start /prn2pdf");
                DEVMODEA devmode{};
                // The structure is passed on only when a reader is installed and reports success;
                // otherwise ReadFromPrinter gets the name and null.
                const bool read = devmodeReader && devmodeReader(value, &devmode);
                PdfSetup.ReadFromPrinter(value, read ? &devmode : nullptr);
                LogLine("End /prn2pdf");
            }
            break;
        case Opt::Portrait:
            // The two setups number orientation differently: portrait is 1 for the printer and 0
            // for the PDF, landscape 2 and 1.
            PrinterSetup.Orientation = DMORIENT_PORTRAIT;
            PdfSetup.PageOrientation = 0;
            break;
        case Opt::Landscape:
            PrinterSetup.Orientation = DMORIENT_LANDSCAPE;
            PdfSetup.PageOrientation = 1;
            break;
        case Opt::P:
        case Opt::Pt:
            // This alone does not make a batch run: IsBatch also wants a report and no /preview.
            Batch = true;
            break;
        }
    }
    return true;
}

void TOVXCommandLine::SetPaperSize(const char* name) {
    const int code = PaperSizeFromName(name);
    // A rejected name is only logged; both setups stay unchanged and the parse goes on.
    if (code < 0) {
        TStr message;
        message.Stream() << "Invalid paper size '" << (name ? name : "") << "'";
        LogError(nullptr, message);
        return;
    }
    PrinterSetup.PaperSize = static_cast<int16_t>(code);
    struct PdfPaper {
        int code, pageSize;
    };
    static const PdfPaper kPdfPapers[] = {{DMPAPER_LETTER, 0}, {DMPAPER_LEGAL, 1},    {DMPAPER_A3, 2},
                                          {DMPAPER_A4, 3},     {DMPAPER_A5, 4},       {DMPAPER_B4, 5},
                                          {DMPAPER_B5, 6},     {DMPAPER_EXECUTIVE, 7}};
    // A code outside the table changes the printer setup only, and PageSize keeps its earlier
    // value. DMPAPER_A4, for instance, sets PageSize to 3.
    for (const PdfPaper& p : kPdfPapers)
        if (p.code == code)
            PdfSetup.PageSize = p.pageSize;
}
