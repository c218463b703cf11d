// Printers, DEVMODE and print jobs over CUPS (the spool target).
#include "platform/WinSpool.h"

#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "platform/Cp1252.h"
#include "platform/KernelObject.h"
#include "platform/PaperSizes.h"
#include "platform/PrinterDeviceContext.h"
#include "platform/ScreenDeviceContext.h"
#include "platform/WinError.h"
#include "platform/WinUser.h"

namespace {

// Used when a printer states no resolution in dots per inch between 72 and 4800, and by CreateDCA
// when a merged resolution is not positive.
constexpr int DefaultDpi = 600;
// The paper and copy fields of a DEVMODEA are 16-bit signed, so DefaultDevmode limits larger
// figures to this before the cast to SHORT, which could otherwise turn them negative.
constexpr int MaxShort = 32767;

// Names reach us in Windows-1252 (the program's bytes) and go to CUPS in UTF-8.
std::string ToUtf8(const char* text) {
    // A null text gives an empty string, which OpenPrinterA and CreateDCA then refuse as a name.
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
        // The mapped character fits in 16 bits, so three UTF-8 bytes are the longest case. Byte
        // 0xE9 is U+00E9 and becomes C3 A9; byte 0x80 is the euro sign U+20AC and becomes E2 82
        // AC.
        const uint16_t c = Cp1252ToUnicode(*p);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Whether the scheduler libcups is configured for accepts a connection at all.
bool SchedulerAnswers() {
    // Tries either address family and gives up after 5000 milliseconds, so a failing call can
    // block its caller for that long. The connection is only a probe and is closed at once.
    http_t* http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

// The Win32 code for the last CUPS failure: an unreachable scheduler, or a printer it does not know.
void SetLastErrorFromCups() {
    // Read before SchedulerAnswers runs, so the code chosen below rests on the failure that
    // brought us here and not on the probe.
    const ipp_status_t status = cupsLastError();
    // The order matters: the first two statuses settle the answer without a probe, and the probe
    // must come before the name is blamed. IPP_STATUS_OK further down covers a lookup that found
    // nothing although CUPS reported no error.
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL ||
        !SchedulerAnswers())
        SetLastError(RPC_S_SERVER_UNAVAILABLE);
    else if (status == IPP_STATUS_ERROR_NOT_FOUND || status == IPP_STATUS_OK)
        SetLastError(ERROR_INVALID_PRINTER_NAME);
    else if (status == IPP_STATUS_ERROR_NOT_AUTHORIZED || status == IPP_STATUS_ERROR_FORBIDDEN)
        SetLastError(ERROR_ACCESS_DENIED);
    else
        SetLastError(ERROR_GEN_FAILURE);
}

// cupsGetNamedDest returns a single destination that the caller owns; cupsFreeDests with a count
// of 1 releases it along with its name and options.
struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;

// The destination of that name (the default one for an empty name), or null with the last error set.
DestPtr FindDest(const std::string& name) {
    // A null name makes CUPS choose the default destination. GetDefaultPrinterA relies on that,
    // while callers that need a named printer must reject an empty name beforehand.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.empty() ? nullptr : name.c_str(), nullptr);
    if (!dest)
        SetLastErrorFromCups();
    return DestPtr(dest);
}

// What a printer HANDLE refers to. It holds only the name, so DocumentPropertiesA looks the
// destination up again on each query and sees the printer's current defaults, or fails if the
// printer has gone.
class PrinterHandle : public KernelObject {
public:
    explicit PrinterHandle(std::string name) : name(std::move(name)) {}
    std::string name; // UTF-8, as CUPS knows it
};

PrinterHandle* LookUpPrinter(HANDLE handle) {
    // The cast also turns away handles of other kinds of kernel object, such as an open registry
    // key, so callers can rely on the type of what they get.
    auto* printer = dynamic_cast<PrinterHandle*>(LookUpHandle(handle));
    if (!printer)
        SetLastError(ERROR_INVALID_HANDLE);
    return printer;
}

// Fills a fixed-size DEVMODEA name field. Longer text is cut to size - 1 bytes, and clearing the
// field first guarantees the terminator and leaves no stale bytes behind it. The size must be at
// least 1.
void CopyName(BYTE* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// The printer's defaults: its default media (A4 when it names none), orientation, copies, collation
// and resolution.
void DefaultDevmode(cups_dest_t* dest, const std::string& name, DEVMODEA* dm) {
    std::memset(dm, 0, sizeof *dm);
    CopyName(dm->dmDeviceName, sizeof dm->dmDeviceName, name);
    dm->dmSpecVersion = 0x0401;
    dm->dmDriverVersion = 0x0001;
    dm->dmSize = sizeof(DEVMODEA);
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES |
                   DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_YRESOLUTION | DM_COLLATE | DM_FORMNAME;

    // These A4 figures and the form name below stay in force when neither the destination's media
    // default nor its "media" option gives a usable size.
    int32_t width = 2100, length = 2970; // tenths of a millimetre
    std::string formName = "A4";
    // May be null, for instance when the printer cannot be queried; the media and resolution
    // queries are then skipped and the options stored with the destination are used instead.
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    cups_size_t size{};
    bool haveSize = info && cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size) &&
                    size.width > 0 && size.length > 0;
    if (!haveSize) {
        if (const char* media = cupsGetOption("media", dest->num_options, dest->options)) {
            // The option may hold a standard PWG name such as "iso_a4_210x297mm" or an older short
            // name such as "A4", so both tables are tried.
            pwg_media_t* pwg = pwgMediaForPWG(media);
            if (!pwg)
                pwg = pwgMediaForLegacy(media);
            if (pwg && pwg->width > 0 && pwg->length > 0) {
                size.width = pwg->width;
                size.length = pwg->length;
                std::snprintf(size.media, sizeof size.media, "%s", pwg->ppd ? pwg->ppd : pwg->pwg);
                haveSize = true;
            }
        }
    }
    if (haveSize) {
        // CUPS sizes are in hundredths of a millimetre and DEVMODEA wants tenths, rounded to
        // nearest. US Letter, 21590 by 27940, becomes 2159 by 2794.
        width = std::min<int32_t>(MaxShort, (size.width + 5) / 10);
        length = std::min<int32_t>(MaxShort, (size.length + 5) / 10);
        // Prefers the short PPD name for the form; a media name that is not in the PWG table is
        // used as it stands.
        pwg_media_t* pwg = pwgMediaForPWG(size.media);
        formName = pwg && pwg->ppd ? pwg->ppd : size.media;
    }
    int dpi = DefaultDpi;
    if (info) {
        if (ipp_attribute_t* res = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
            ipp_res_t units;
            int y = 0;
            const int x = ippGetResolution(res, 0, &y, &units);
            // A resolution given per centimetre or outside this range is ignored and DefaultDpi
            // stays. The upper limit also keeps the value within a SHORT.
            if (units == IPP_RES_PER_INCH && x >= 72 && x <= 4800)
                dpi = x;
        }
        cupsFreeDestInfo(info);
    }
    const char* orientation = cupsGetOption("orientation-requested", dest->num_options, dest->options);
    const char* copies = cupsGetOption("copies", dest->num_options, dest->options);
    const char* handling = cupsGetOption("multiple-document-handling", dest->num_options, dest->options);
    const char* color = cupsGetOption("print-color-mode", dest->num_options, dest->options);

    // In IPP, orientation-requested 4 means landscape; a missing option or any other value counts
    // as portrait.
    dm->dmOrientation =
        orientation && std::strcmp(orientation, "4") == 0 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // FindPaperCode gives 0 when no known paper has these dimensions; the size is then marked as
    // user-defined and the width and length carry the information.
    const int16_t code = FindPaperCode(width, length);
    dm->dmPaperSize = code ? code : DMPAPER_USER;
    dm->dmPaperWidth = SHORT(width);
    dm->dmPaperLength = SHORT(length);
    dm->dmScale = 100;
    // Text that is not a number parses as 0 and is raised to 1, so at least one copy is always
    // asked for.
    const long copyCount = copies ? std::strtol(copies, nullptr, 10) : 1;
    dm->dmCopies = SHORT(std::clamp<long>(copyCount, 1, MaxShort));
    dm->dmDefaultSource = DMBIN_AUTO;
    dm->dmPrintQuality = SHORT(dpi);
    dm->dmYResolution = SHORT(dpi);
    dm->dmColor = color && std::strcmp(color, "color") == 0 ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    // The test looks for "uncollated" because "collated" is contained in both spellings. Without
    // the option the result is uncollated.
    dm->dmCollate =
        handling && std::strstr(handling, "uncollated") == nullptr ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    CopyName(dm->dmFormName, sizeof dm->dmFormName, formName);
}

// The fields of `in` whose bits are set, checked, over the defaults in dm.
bool MergeDevmode(const DEVMODEA& in, DEVMODEA* dm) {
    // Bits without a branch below, such as DM_SCALE, leave the default in place. On false, dm may
    // already be partly changed, so the caller has to discard it.
    const DWORD f = in.dmFields;
    if (f & DM_ORIENTATION) {
        if (in.dmOrientation != DMORIENT_PORTRAIT && in.dmOrientation != DMORIENT_LANDSCAPE)
            return false;
        dm->dmOrientation = in.dmOrientation;
    }
    // Handled before width and length, so explicit dimensions override those of the named paper.
    // DMPAPER_USER has no dimensions of its own and keeps the ones already in dm.
    if (f & DM_PAPERSIZE) {
        if (in.dmPaperSize != DMPAPER_USER) {
            const TPaperSize* paper = FindPaperSize(in.dmPaperSize);
            if (!paper)
                return false;
            dm->dmPaperWidth = SHORT(paper->width);
            dm->dmPaperLength = SHORT(paper->length);
        }
        dm->dmPaperSize = in.dmPaperSize;
    }
    if (f & DM_PAPERWIDTH) {
        if (in.dmPaperWidth <= 0)
            return false;
        dm->dmPaperWidth = in.dmPaperWidth;
    }
    if (f & DM_PAPERLENGTH) {
        if (in.dmPaperLength <= 0)
            return false;
        dm->dmPaperLength = in.dmPaperLength;
    }
    // Dimensions given without a paper code would leave the default's code contradicting them, so
    // the code is worked out afresh. With only a width set, the length compared is the default
    // one.
    if ((f & (DM_PAPERWIDTH | DM_PAPERLENGTH)) && !(f & DM_PAPERSIZE)) {
        const int16_t code = FindPaperCode(dm->dmPaperWidth, dm->dmPaperLength);
        dm->dmPaperSize = code ? code : DMPAPER_USER;
    }
    if (f & DM_COPIES) {
        if (in.dmCopies <= 0)
            return false;
        dm->dmCopies = in.dmCopies;
    }
    if (f & DM_COLLATE)
        dm->dmCollate = in.dmCollate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    // Values below 72 are skipped and not treated as errors: Windows programs may pass negative
    // constants here that stand for draft or high quality instead of a dpi figure.
    if ((f & DM_PRINTQUALITY) && in.dmPrintQuality >= 72)
        dm->dmPrintQuality = in.dmPrintQuality;
    if ((f & DM_YRESOLUTION) && in.dmYResolution >= 72)
        dm->dmYResolution = in.dmYResolution;
    if ((f & DM_COLOR) && (in.dmColor == DMCOLOR_MONOCHROME || in.dmColor == DMCOLOR_COLOR))
        dm->dmColor = in.dmColor;
    return true;
}

// A screen that CreateDCA hands out: the same device as GetDC's, given back with DeleteDC.
class DisplayDeviceContext : public ScreenDeviceContext {
public:
    DeviceRelease ReleasedBy() const override { return DeviceRelease::ByDeleteDC; }
};

// Adds the printer check to CheckedDC: a valid context of another kind, such as a screen, gives
// null and ERROR_INVALID_HANDLE. For a null dc this function sets no error itself.
std::shared_ptr<PrinterDeviceContext> CheckedPrinter(HDC dc) {
    auto context = std::dynamic_pointer_cast<PrinterDeviceContext>(CheckedDC(dc));
    if (!context && dc)
        SetLastError(ERROR_INVALID_HANDLE);
    return context;
}

// Asks the abort procedure whether the job goes on; a FALSE answer drops the document.
bool ContinueJob(HDC dc, PrinterDeviceContext& printer) {
    // Without a procedure the job simply goes on. After a false return the document is gone, so
    // callers must report SP_APPABORT and leave the page state alone.
    if (!printer.abortProc || printer.abortProc(dc, 0))
        return true;
    printer.DropDocument();
    SetLastError(ERROR_PRINT_CANCELLED);
    return false;
}

// Hands a finished PDF document to CUPS as one job. False (last error set) when no job was completed.
bool SubmitJob(const PrinterDeviceContext::Setup& setup, const std::string& title, const std::string& pdf) {
    cups_option_t* options = nullptr;
    int count = 0;
    const std::string copies = std::to_string(setup.copies);
    // cupsAddOption may reallocate the array and returns the new count, so both have to be carried
    // from call to call.
    count = cupsAddOption("copies", copies.c_str(), count, &options);
    if (setup.copies > 1)
        count = cupsAddOption("multiple-document-handling",
                              setup.collate ? "separate-documents-collated-copies"
                                            : "separate-documents-uncollated-copies",
                              count, &options);
    const std::string name = title.empty() ? "Orvex" : title;
    // The options are needed only for creating the job, so they are freed right after it, before
    // the result is checked, which covers both outcomes.
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, setup.printer.c_str(), name.c_str(), count, options);
    cupsFreeOptions(count, options);
    if (job <= 0) {
        SetLastErrorFromCups();
        return false;
    }
    // The final 1 marks this as the job's last document, so CUPS need not wait for more.
    bool ok = cupsStartDocument(CUPS_HTTP_DEFAULT, setup.printer.c_str(), job, name.c_str(), CUPS_FORMAT_PDF,
                                1) == HTTP_STATUS_CONTINUE;
    constexpr size_t Chunk = 64 * 1024;
    // Sends at most 64 KiB at a time and stops at the first failure. A document of 150000 bytes
    // goes out as 65536, 65536 and 18928.
    for (size_t at = 0; ok && at < pdf.size(); at += Chunk)
        ok = cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data() + at, std::min(Chunk, pdf.size() - at)) ==
             HTTP_STATUS_CONTINUE;
    // Called even after a failed write, because it ends the request that was started. Statuses up
    // to IPP_STATUS_OK_CONFLICTING are the successful ones.
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, setup.printer.c_str());
    if (!ok || finished > IPP_STATUS_OK_CONFLICTING) {
        // The error is recorded before the cancel, whose own request would replace the last CUPS
        // status. Cancelling keeps a job with missing data from staying in the queue.
        SetLastErrorFromCups();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, setup.printer.c_str(), job, 0);
        return false;
    }
    return true;
}

} // namespace

BOOL OpenPrinterA(LPCSTR name, HANDLE* printer, void*) {
    if (!printer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *printer = nullptr;
    const std::string utf8 = ToUtf8(name);
    // An empty name must stop here, since FindDest would take it as a request for the default
    // printer.
    if (utf8.empty()) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    DestPtr dest = FindDest(utf8);
    if (!dest)
        return FALSE;
    *printer = RegisterHandle(new PrinterHandle(dest->name));
    return TRUE;
}

BOOL ClosePrinter(HANDLE printer) {
    // Checked before anything is unregistered, so a handle of another kind is neither removed nor
    // deleted.
    if (!LookUpPrinter(printer))
        return FALSE;
    delete UnregisterHandle(printer);
    return TRUE;
}

LONG DocumentPropertiesA(HWND, HANDLE printer, LPCSTR, DEVMODEA* out, const DEVMODEA* in, DWORD mode) {
    PrinterHandle* handle = LookUpPrinter(printer);
    if (!handle)
        return -1;
    // Mode 0 asks for the buffer size only, though the handle must still be valid; no printer is
    // queried.
    if (mode == 0)
        return LONG(sizeof(DEVMODEA));
    if (!(mode & DM_OUT_BUFFER) || !out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    DestPtr dest = FindDest(handle->name);
    if (!dest)
        return -1;
    // Built in a local copy, so the caller's buffer stays untouched on failure and `in` may be the
    // same structure as `out`.
    DEVMODEA merged;
    DefaultDevmode(dest.get(), handle->name, &merged);
    if ((mode & DM_IN_BUFFER) && in && !MergeDevmode(*in, &merged)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    std::memcpy(out, &merged, sizeof merged);
    return IDOK;
}

BOOL GetDefaultPrinterA(LPSTR buffer, LPDWORD size) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DestPtr dest = FindDest("");
    if (!dest)
        return FALSE;
    // Back to the program's bytes: a name outside Windows-1252 keeps its UTF-8 bytes.
    std::string name;
    for (size_t i = 0; dest->name[i];) {
        const unsigned char c = static_cast<unsigned char>(dest->name[i]);
        // Only two-byte sequences are tried, and the check of the next byte avoids reading past
        // the terminator. C3 A9 gives 3 << 6 | 0x29, which is 0xE9. If there is no equivalent, the
        // lead byte is copied below and the loop moves on by one.
        if (c >= 0xC0 && c < 0xE0 && dest->name[i + 1]) {
            const uint16_t code = uint16_t(((c & 0x1F) << 6) | (dest->name[i + 1] & 0x3F));
            const uint8_t byte = UnicodeToCp1252(code);
            if (byte) {
                name += char(byte);
                i += 2;
                continue;
            }
        }
        name += char(c);
        ++i;
    }
    // Counts the terminator. A null buffer or one too small gets this size back along with
    // ERROR_INSUFFICIENT_BUFFER, so a caller can ask first and allocate afterwards.
    const DWORD needed = DWORD(name.size() + 1);
    if (!buffer || *size < needed) {
        *size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, name.c_str(), needed);
    *size = needed;
    return TRUE;
}

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR, const DEVMODEA* devmode) {
    if (driver && strcasecmp(driver, "DISPLAY") == 0)
        return RegisterDeviceContext(std::make_shared<DisplayDeviceContext>());
    if (!driver || strcasecmp(driver, "WINSPOOL") != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::string name = ToUtf8(device);
    if (name.empty()) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return nullptr;
    }
    DestPtr dest = FindDest(name);
    if (!dest)
        return nullptr;
    DEVMODEA dm;
    DefaultDevmode(dest.get(), dest->name, &dm);
    // The caller's settings are laid over the printer's defaults, so a devmode with only a few
    // bits set is enough, and null means the defaults alone.
    if (devmode && !MergeDevmode(*devmode, &dm)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    PrinterDeviceContext::Setup setup;
    setup.printer = dest->name;
    setup.dpiX = dm.dmPrintQuality > 0 ? dm.dmPrintQuality : DefaultDpi;
    setup.dpiY = dm.dmYResolution > 0 ? dm.dmYResolution : setup.dpiX;
    // Paper is in tenths of a millimetre, 254 to the inch. A4 at 600 dpi gives 2100 / 254 * 600 =
    // 4961 across and 2970 / 254 * 600 = 7016 down.
    const int width = int(std::lround(dm.dmPaperWidth / 254.0 * setup.dpiX));
    const int length = int(std::lround(dm.dmPaperLength / 254.0 * setup.dpiY));
    const bool landscape = dm.dmOrientation == DMORIENT_LANDSCAPE;
    // Landscape turns the page: the long side runs across, at the other axis' resolution.
    setup.widthPixels = landscape ? int(std::lround(dm.dmPaperLength / 254.0 * setup.dpiX)) : width;
    // For landscape A4 at 600 by 300 dpi the page is 7016 pixels wide and 2100 / 254 * 300 = 2480
    // high.
    setup.heightPixels = landscape ? int(std::lround(dm.dmPaperWidth / 254.0 * setup.dpiY)) : length;
    setup.copies = dm.dmCopies > 0 ? dm.dmCopies : 1;
    setup.collate = dm.dmCollate != DMCOLLATE_FALSE;
    return RegisterDeviceContext(std::make_shared<PrinterDeviceContext>(std::move(setup)));
}

int SetAbortProc(HDC dc, ABORTPROC proc) {
    auto printer = CheckedPrinter(dc);
    if (!printer)
        return SP_ERROR;
    // Replaces any earlier procedure; null removes the check. It is asked at the start and at the
    // end of each page, through ContinueJob.
    printer->abortProc = proc;
    return 1;
}

int StartDocA(HDC dc, const DOCINFOA* info) {
    auto printer = CheckedPrinter(dc);
    if (!printer)
        return SP_ERROR;
    // One document at a time: the running one has to end through EndDoc, AbortDoc or a cancel
    // before the next can start.
    if (printer->InDocument()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // A null info or document name gives an empty title, for which SubmitJob puts in its own.
    if (!printer->BeginDocument(ToUtf8(info ? info->lpszDocName : nullptr)))
        return SP_ERROR;
    return 1;
}

int StartPage(HDC dc) {
    auto printer = CheckedPrinter(dc);
    if (!printer)
        return SP_ERROR;
    // Pages cannot nest and need a document begun by StartDocA.
    if (!printer->InDocument() || printer->InPage()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // Asked before BeginPage, so a cancelled job never opens the page.
    if (!ContinueJob(dc, *printer))
        return SP_APPABORT;
    printer->BeginPage();
    return 1;
}

int EndPage(HDC dc) {
    auto printer = CheckedPrinter(dc);
    if (!printer)
        return SP_ERROR;
    if (!printer->InPage()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // The page is closed before the abort procedure is asked; if that cancels, the finished page
    // is dropped with the rest of the document.
    printer->EndPageOut();
    if (!ContinueJob(dc, *printer))
        return SP_APPABORT;
    return 1;
}

int EndDoc(HDC dc) {
    auto printer = CheckedPrinter(dc);
    if (!printer)
        return SP_ERROR;
    // A call with a page still open, or before any page was made, also discards the document, so
    // the program has to begin again with StartDocA. Nothing reaches CUPS in these cases.
    if (!printer->InDocument() || printer->InPage() || printer->Pages() == 0) {
        printer->DropDocument();
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // Copied before FinishDocument, so the job's name does not depend on what the context keeps
    // once the document is finished.
    const std::string title = printer->Title();
    std::string pdf;
    if (!printer->FinishDocument(&pdf))
        return SP_ERROR;
    // CUPS is first given a job here, after the whole PDF is complete; until then, cancelling
    // needs no call to the scheduler.
    return SubmitJob(printer->PrinterSetup(), title, pdf) ? 1 : SP_ERROR;
}

int AbortDoc(HDC dc) {
    auto printer = CheckedPrinter(dc);
    if (!printer)
        return SP_ERROR;
    // Called without checking for a document in progress, so the result is 1 for any valid printer
    // context.
    printer->DropDocument();
    return 1;
}
