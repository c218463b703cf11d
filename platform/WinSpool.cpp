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

constexpr int DefaultDpi = 600;
// The largest value the SHORT fields of a DEVMODEA hold; sizes and copy counts are capped to it
// before they are narrowed.
constexpr int MaxShort = 32767;

// How long the scheduler may take, so that no wait on it is unbounded: to accept a connection, and to
// answer a request once connected.
constexpr int ConnectMilliseconds = 5000;
constexpr double AnswerSeconds = 10;

// Tells UTF-8 from Windows-1252 by its byte patterns. Plain ASCII and the empty string pass.
// "Café" in Windows-1252 ends in E9, which announces three bytes where only one is left, so it
// fails and gets converted.
bool IsUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the sequence length; 0 marks a byte that cannot
        // start one, such as a stray continuation byte.
        const size_t length = c < 0x80             ? 1
                              : (c & 0xE0) == 0xC0 ? 2
                              : (c & 0xF0) == 0xE0 ? 3
                              : (c & 0xF8) == 0xF0 ? 4
                                                   : 0;
        // C0 and C1 could only begin overlong forms of ASCII. The length test must come before the
        // loop below, which reads up to length - 1 bytes ahead.
        if (length == 0 || (length == 2 && c < 0xC2) || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// Text for the scheduler, which speaks UTF-8: names and titles that are UTF-8 already (as a command line
// gives them) go as the bytes given; others are the program's Windows-1252 and are converted.
std::string SchedulerText(const char* text) {
    // Null becomes an empty string, which passes as UTF-8 and is returned empty; callers that need
    // a printer name test for that.
    const std::string given = text ? text : "";
    return IsUtf8(given) ? given : Utf8FromCp1252(given.c_str());
}

// The scheduler libcups is configured for, as a person would name it: "host:port", or a socket's path.
std::string SchedulerName() {
    // A server name starting with '/' is a local socket, for which a port would mean nothing.
    const std::string server = cupsServer();
    return !server.empty() && server[0] == '/' ? server : server + ":" + std::to_string(ippPort());
}

// One connection to the scheduler for one operation, every wait on it bounded: a scheduler that accepts
// and never answers fails the request after AnswerSeconds instead of holding the run.
class Scheduler {
public:
    // A failed connection leaves http_ null rather than throwing; Reached() must be asked before
    // the connection is used.
    Scheduler()
        : http_(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             ConnectMilliseconds, nullptr)) {
        if (http_)
            httpSetTimeout(http_, AnswerSeconds, &Scheduler::GiveUp, this);
    }
    ~Scheduler() {
        if (http_)
            httpClose(http_);
    }
    // Not copyable: a copy would close the same connection twice, and the timeout callback holds
    // this object's address.
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    http_t* Http() const { return http_; }

    // False, with the last error set, when no scheduler could be reached.
    bool Reached() const {
        if (!http_)
            SetLastErrorWithMessage(RPC_S_SERVER_UNAVAILABLE,
                                    "No print scheduler (CUPS) could be reached at " + SchedulerName() + ".");
        return http_ != nullptr;
    }

    // The last error for a request that failed on this connection: the scheduler's silence, a printer it
    // does not know, or its own reason for refusing `what`.
    void SetLastErrorFromRequest(const char* what) const {
        // Both are read first, because libcups keeps only the outcome of its latest request. Call
        // this directly after the failure, before anything else talks to the scheduler.
        const ipp_status_t status = cupsLastError();
        const char* said = cupsLastErrorString();
        const std::string reason = said && *said ? said : ippErrorString(status);
        // The timeout is tested before the status, since after a silence the status is no answer
        // from the scheduler. A failure whose status is still OK, such as a lookup that found no
        // destination, is reported as an unknown printer.
        if (silent_)
            SetLastErrorWithMessage(ERROR_TIMEOUT, "The print scheduler (CUPS) at " + SchedulerName() +
                                                       " does not answer (no reply within " +
                                                       std::to_string(int(AnswerSeconds)) + " seconds).");
        else if (status == IPP_STATUS_ERROR_NOT_FOUND || status == IPP_STATUS_OK)
            SetLastError(ERROR_INVALID_PRINTER_NAME);
        else if (status == IPP_STATUS_ERROR_NOT_AUTHORIZED || status == IPP_STATUS_ERROR_FORBIDDEN)
            SetLastErrorWithMessage(ERROR_ACCESS_DENIED, std::string("The print scheduler (CUPS) refused ") +
                                                             what + ": " + reason);
        else if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL)
            SetLastErrorWithMessage(RPC_S_SERVER_UNAVAILABLE, "The print scheduler (CUPS) at " +
                                                                  SchedulerName() + " failed: " + reason);
        else
            SetLastErrorWithMessage(ERROR_GEN_FAILURE, std::string("The print scheduler (CUPS) refused ") +
                                                           what + ": " + reason);
    }

private:
    // Called by libcups when a wait has lasted AnswerSeconds. A nonzero result would make it wait
    // again. The flag is not cleared, so later failures on this connection are reported as
    // timeouts too.
    static int GiveUp(http_t*, void* self) {
        static_cast<Scheduler*>(self)->silent_ = true;
        return 0; // stop waiting
    }

    http_t* http_;
    bool silent_ = false;
};

struct DestDeleter {
    // cupsFreeDests releases an array of destinations with their names and options; a single
    // destination is an array of one.
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;

struct InfoDeleter {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using InfoPtr = std::unique_ptr<cups_dinfo_t, InfoDeleter>;

// Whether the scheduler has a queue of that name: asked on the bounded connection, so that libcups' own
// search for the name elsewhere (on its default connection, unbounded) never starts for a name the
// scheduler does not know or for a scheduler that does not answer. False with the last error set.
bool SchedulerHasQueue(const Scheduler& scheduler, const std::string& name) {
    char uri[HTTP_MAX_URI];
    // The name is percent-encoded, so "Front Desk" becomes /printers/Front%20Desk. The host in
    // this URI only identifies the queue; the request itself travels over the scheduler's
    // connection.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", name.c_str());
    // Only the name is asked for, which keeps the answer small: what matters is whether the
    // request succeeds.
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    // cupsDoRequest frees the request itself, so only the response is deleted here; ippDelete
    // accepts null.
    ipp_t* response = cupsDoRequest(scheduler.Http(), request, "/");
    ippDelete(response);
    // IPP success codes run from IPP_STATUS_OK up to IPP_STATUS_OK_CONFLICTING, hence the
    // comparison instead of a test for equality.
    if (response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING)
        return true;
    scheduler.SetLastErrorFromRequest("the request");
    return false;
}

// The destination of that name (the default one for an empty name), or null with the last error set.
DestPtr FindDest(const Scheduler& scheduler, const std::string& name) {
    // This test has to come first: libcups takes a null connection to mean its own default one,
    // which lacks the time limits set above.
    if (!scheduler.Reached())
        return nullptr;
    if (!name.empty() && !SchedulerHasQueue(scheduler, name))
        return nullptr;
    // A null name asks for the default destination. There is no queue name to check beforehand in
    // that case, so the test above is skipped.
    cups_dest_t* dest = cupsGetNamedDest(scheduler.Http(), name.empty() ? nullptr : name.c_str(), nullptr);
    if (!dest)
        scheduler.SetLastErrorFromRequest("the request");
    return DestPtr(dest);
}

// Holds just the name, no connection. Each operation connects and looks the printer up again, so a
// queue removed after opening is noticed at the next call.
class PrinterHandle : public KernelObject {
public:
    explicit PrinterHandle(std::string name) : name(std::move(name)) {}
    std::string name; // UTF-8, as CUPS knows it
};

PrinterHandle* LookUpPrinter(HANDLE handle) {
    // The cast yields null for a handle of another kind as well as for an unknown one, so both end
    // in ERROR_INVALID_HANDLE.
    auto* printer = dynamic_cast<PrinterHandle*>(LookUpHandle(handle));
    if (!printer)
        SetLastError(ERROR_INVALID_HANDLE);
    return printer;
}

void CopyName(BYTE* field, size_t size, const std::string& text) {
    // Zeroing first and copying at most size - 1 bytes keeps the field terminated: a 32-byte field
    // takes 31 bytes of text. `size` must not be 0.
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// The printer's defaults: its default media (A4 when it names none), orientation, copies, collation
// and resolution.
void DefaultDevmode(const Scheduler& scheduler, cups_dest_t* dest, const std::string& name, DEVMODEA* dm) {
    std::memset(dm, 0, sizeof *dm);
    CopyName(dm->dmDeviceName, sizeof dm->dmDeviceName, name);
    dm->dmSpecVersion = 0x0401;
    dm->dmDriverVersion = 0x0001;
    dm->dmSize = sizeof(DEVMODEA);
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES |
                   DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_YRESOLUTION | DM_COLLATE | DM_FORMNAME;

    int32_t width = 2100, length = 2970; // tenths of a millimetre
    std::string formName = "A4";
    http_t* http = scheduler.Http();
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
    cups_size_t size{};
    // First choice is the media default reported for the destination, in hundredths of a
    // millimetre. A size without positive width and length counts as none.
    bool haveSize =
        info && cupsGetDestMediaDefault(http, dest, info, 0, &size) && size.width > 0 && size.length > 0;
    if (!haveSize) {
        // Second choice is the destination's "media" option, read first as a standard PWG name
        // (na_letter_8.5x11in) and then as a legacy name (letter). If neither is known, A4 stays.
        if (const char* media = cupsGetOption("media", dest->num_options, dest->options)) {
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
        // Rounds hundredths of a millimetre to the tenths a DEVMODEA uses: Letter, 21590 by 27940,
        // becomes 2159 by 2794.
        width = std::min<int32_t>(MaxShort, (size.width + 5) / 10);
        length = std::min<int32_t>(MaxShort, (size.length + 5) / 10);
        // Prefers the short PPD name, such as Letter, for the form. Without one, or when
        // size.media already holds a PPD name that this lookup does not know, the text is used as
        // it is.
        pwg_media_t* pwg = pwgMediaForPWG(size.media);
        formName = pwg && pwg->ppd ? pwg->ppd : size.media;
    }
    int dpi = DefaultDpi;
    if (info) {
        // The attribute belongs to `info` and must be read before that is freed. Resolutions per
        // centimetre or outside 72 to 4800 leave DefaultDpi in place.
        if (ipp_attribute_t* res = cupsFindDestDefault(http, dest, info, "printer-resolution")) {
            ipp_res_t units;
            int y = 0;
            const int x = ippGetResolution(res, 0, &y, &units);
            if (units == IPP_RES_PER_INCH && x >= 72 && x <= 4800)
                dpi = x;
        }
        cupsFreeDestInfo(info);
    }
    const char* orientation = cupsGetOption("orientation-requested", dest->num_options, dest->options);
    const char* copies = cupsGetOption("copies", dest->num_options, dest->options);
    const char* handling = cupsGetOption("multiple-document-handling", dest->num_options, dest->options);
    const char* color = cupsGetOption("print-color-mode", dest->num_options, dest->options);

    // In IPP, orientation 4 is landscape. Every other value, or none, gives portrait.
    dm->dmOrientation =
        orientation && std::strcmp(orientation, "4") == 0 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // A size without a paper code is marked DMPAPER_USER; the width and length below then carry it
    // alone.
    const int16_t code = FindPaperCode(width, length);
    dm->dmPaperSize = code ? code : DMPAPER_USER;
    dm->dmPaperWidth = SHORT(width);
    dm->dmPaperLength = SHORT(length);
    dm->dmScale = 100;
    // Text that is no number reads as 0 and is raised to 1; 40000 is lowered to 32767.
    const long copyCount = copies ? std::strtol(copies, nullptr, 10) : 1;
    dm->dmCopies = SHORT(std::clamp<long>(copyCount, 1, MaxShort));
    dm->dmDefaultSource = DMBIN_AUTO;
    dm->dmPrintQuality = SHORT(dpi);
    dm->dmYResolution = SHORT(dpi);
    dm->dmColor = color && std::strcmp(color, "color") == 0 ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    // The search is for "uncollated" because "collated" is contained in both words. A missing
    // option means no collation.
    dm->dmCollate =
        handling && std::strstr(handling, "uncollated") == nullptr ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    CopyName(dm->dmFormName, sizeof dm->dmFormName, formName);
}

// The fields of `in` whose bits are set, checked, over the defaults in dm.
bool MergeDevmode(const DEVMODEA& in, DEVMODEA* dm) {
    // Fields are of two sorts: a bad orientation, paper, size or copy count rejects the whole
    // structure, while an unusable resolution or colour is ignored and the default kept. On false,
    // dm may be partly changed, so callers must discard it.
    const DWORD f = in.dmFields;
    if (f & DM_ORIENTATION) {
        if (in.dmOrientation != DMORIENT_PORTRAIT && in.dmOrientation != DMORIENT_LANDSCAPE)
            return false;
        dm->dmOrientation = in.dmOrientation;
    }
    // The paper code is applied before width and length, so explicit measures override the
    // table's. With DMPAPER_USER the measures already in dm stay unless the fields below replace
    // them.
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
    // Measures given without a code must not keep the default's code. With only a width given, the
    // lookup pairs it with the default length.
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
    // The named qualities of Windows, such as DMRES_HIGH, are negative and therefore fall under
    // this limit, leaving the printer's own resolution.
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

// The returned shared pointer keeps the device alive for the whole call, even if an abort
// procedure deletes the DC meanwhile. For a null dc the last error is left as CheckedDC left it.
std::shared_ptr<PrinterDeviceContext> CheckedPrinter(HDC dc) {
    auto context = std::dynamic_pointer_cast<PrinterDeviceContext>(CheckedDC(dc));
    if (!context && dc)
        SetLastError(ERROR_INVALID_HANDLE);
    return context;
}

// Asks the abort procedure whether the job goes on; a FALSE answer drops the document.
bool ContinueJob(HDC dc, PrinterDeviceContext& printer) {
    // Without a procedure the job goes on. The 0 tells the procedure that no error has occurred.
    if (!printer.abortProc || printer.abortProc(dc, 0))
        return true;
    printer.DropDocument();
    SetLastError(ERROR_PRINT_CANCELLED);
    return false;
}

// Hands a finished PDF document to CUPS as one job. False (last error set, with the scheduler's own
// reason when it refused) when no job was completed.
bool SubmitJob(const PrinterDeviceContext::Setup& setup, const std::string& title, const std::string& pdf) {
    // Connects anew for each job, as the device context keeps only the printer's name. A queue
    // that has vanished since CreateDCA is caught by FindDest here.
    Scheduler scheduler;
    DestPtr dest = FindDest(scheduler, setup.printer);
    if (!dest)
        return false;
    http_t* http = scheduler.Http();
    InfoPtr info(cupsCopyDestInfo(http, dest.get()));
    if (!info) {
        scheduler.SetLastErrorFromRequest("the job");
        return false;
    }
    // cupsAddOption may move the array and returns the new count, so both variables must be
    // carried from call to call.
    cups_option_t* options = nullptr;
    int count = 0;
    const std::string copies = std::to_string(setup.copies);
    count = cupsAddOption("copies", copies.c_str(), count, &options);
    // Collation only has a meaning for several copies; a single one is sent without the attribute.
    if (setup.copies > 1)
        count = cupsAddOption("multiple-document-handling",
                              setup.collate ? "separate-documents-collated-copies"
                                            : "separate-documents-uncollated-copies",
                              count, &options);
    const std::string name = title.empty() ? "Orvex" : title;
    int job = 0;
    const ipp_status_t created =
        cupsCreateDestJob(http, dest.get(), info.get(), &job, name.c_str(), count, options);
    // Freed before the result is examined, so that success and failure both release the options.
    cupsFreeOptions(count, options);
    if (created > IPP_STATUS_OK_CONFLICTING || job <= 0) {
        scheduler.SetLastErrorFromRequest("the job");
        return false;
    }
    // The final 1 marks this as the job's last document, so the scheduler need not wait for more.
    // HTTP_STATUS_CONTINUE means it is ready for data.
    bool ok = cupsStartDestDocument(http, dest.get(), info.get(), job, name.c_str(), CUPS_FORMAT_PDF, 0,
                                    nullptr, 1) == HTTP_STATUS_CONTINUE;
    constexpr size_t Chunk = 64 * 1024;
    // Sends at most 64 KiB at a time and stops at the first failure: 150000 bytes go as 65536,
    // 65536 and 18928.
    for (size_t at = 0; ok && at < pdf.size(); at += Chunk)
        ok = cupsWriteRequestData(http, pdf.data() + at, std::min(Chunk, pdf.size() - at)) ==
             HTTP_STATUS_CONTINUE;
    // Runs even after a failed write, because finishing the request is what fetches the
    // scheduler's answer, from which the error is made.
    const ipp_status_t finished = cupsFinishDestDocument(http, dest.get(), info.get());
    if (!ok || finished > IPP_STATUS_OK_CONFLICTING) {
        // The error is recorded before cancelling: the cancel is a request of its own and would
        // replace the status. Cancelling keeps an incomplete job from staying in the queue.
        scheduler.SetLastErrorFromRequest("the job");
        cupsCancelDestJob(http, dest.get(), job);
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
    const std::string utf8 = SchedulerText(name);
    // An empty name is refused here because FindDest would take it for the default printer.
    if (utf8.empty()) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    // This connection only proves that the queue exists and closes on return; the handle keeps the
    // name that libcups reports.
    Scheduler scheduler;
    DestPtr dest = FindDest(scheduler, utf8);
    if (!dest)
        return FALSE;
    *printer = RegisterHandle(new PrinterHandle(dest->name));
    return TRUE;
}

BOOL ClosePrinter(HANDLE printer) {
    // Checks the kind of handle first, so that a handle to some other object is neither
    // unregistered nor deleted.
    if (!LookUpPrinter(printer))
        return FALSE;
    delete UnregisterHandle(printer);
    return TRUE;
}

LONG DocumentPropertiesA(HWND, HANDLE printer, LPCSTR, DEVMODEA* out, const DEVMODEA* in, DWORD mode) {
    PrinterHandle* handle = LookUpPrinter(printer);
    if (!handle)
        return -1;
    // Mode 0 asks only for the buffer size and is answered without contacting the scheduler.
    if (mode == 0)
        return LONG(sizeof(DEVMODEA));
    if (!(mode & DM_OUT_BUFFER) || !out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    Scheduler scheduler;
    DestPtr dest = FindDest(scheduler, handle->name);
    if (!dest)
        return -1;
    // Built in a local copy, so `out` is untouched on failure and may be the same buffer as `in`.
    // DM_IN_BUFFER with a null `in` simply yields the defaults.
    DEVMODEA merged;
    DefaultDevmode(scheduler, dest.get(), handle->name, &merged);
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
    Scheduler scheduler;
    DestPtr dest = FindDest(scheduler, "");
    if (!dest)
        return FALSE;
    // The name's bytes as the scheduler has them, so that they find the queue again when given back.
    const std::string name = dest->name;
    // Counts the terminator: "Laser" needs 6. *size receives this number on success and when the
    // buffer is null or too small, so a caller can ask first and allocate afterwards.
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
    // The display needs no scheduler; the device name and devmode are ignored for it.
    if (driver && strcasecmp(driver, "DISPLAY") == 0)
        return RegisterDeviceContext(std::make_shared<DisplayDeviceContext>());
    if (!driver || strcasecmp(driver, "WINSPOOL") != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::string name = SchedulerText(device);
    if (name.empty()) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return nullptr;
    }
    Scheduler scheduler;
    DestPtr dest = FindDest(scheduler, name);
    if (!dest)
        return nullptr;
    DEVMODEA dm;
    // Starts from the printer's defaults, so a null devmode, or one with few field bits set, still
    // gives a complete setup.
    DefaultDevmode(scheduler, dest.get(), dest->name, &dm);
    if (devmode && !MergeDevmode(*devmode, &dm)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    PrinterDeviceContext::Setup setup;
    setup.printer = dest->name;
    setup.dpiX = dm.dmPrintQuality > 0 ? dm.dmPrintQuality : DefaultDpi;
    setup.dpiY = dm.dmYResolution > 0 ? dm.dmYResolution : setup.dpiX;
    // Paper is in tenths of a millimetre, 254 to the inch. A4 (2100 by 2970) at 600 dpi gives 4961
    // by 7016 pixels.
    const int width = int(std::lround(dm.dmPaperWidth / 254.0 * setup.dpiX));
    const int length = int(std::lround(dm.dmPaperLength / 254.0 * setup.dpiY));
    const bool landscape = dm.dmOrientation == DMORIENT_LANDSCAPE;
    // Landscape turns the page: the long side runs across, at the other axis' resolution.
    setup.widthPixels = landscape ? int(std::lround(dm.dmPaperLength / 254.0 * setup.dpiX)) : width;
    // With 1200 dpi across and 600 down, landscape A4 is 14031 by 4961 pixels. Swapping the two
    // portrait results would be wrong whenever the resolutions differ.
    setup.heightPixels = landscape ? int(std::lround(dm.dmPaperWidth / 254.0 * setup.dpiY)) : length;
    setup.copies = dm.dmCopies > 0 ? dm.dmCopies : 1;
    setup.collate = dm.dmCollate != DMCOLLATE_FALSE;
    return RegisterDeviceContext(std::make_shared<PrinterDeviceContext>(std::move(setup)));
}

int SetAbortProc(HDC dc, ABORTPROC proc) {
    auto printer = CheckedPrinter(dc);
    if (!printer)
        return SP_ERROR;
    // Replaces any earlier procedure; null removes it. StartPage and EndPage are the calls that
    // consult it.
    printer->abortProc = proc;
    return 1;
}

int StartDocA(HDC dc, const DOCINFOA* info) {
    auto printer = CheckedPrinter(dc);
    if (!printer)
        return SP_ERROR;
    // One document at a time: the current one has to end through EndDoc or AbortDoc, or be dropped
    // by the abort procedure, before another starts.
    if (printer->InDocument()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // Nothing is sent to the scheduler yet. A missing title is stored empty and gets its
    // substitute in SubmitJob.
    if (!printer->BeginDocument(SchedulerText(info ? info->lpszDocName : nullptr)))
        return SP_ERROR;
    return 1;
}

int StartPage(HDC dc) {
    auto printer = CheckedPrinter(dc);
    if (!printer)
        return SP_ERROR;
    if (!printer->InDocument() || printer->InPage()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // Asked before the page begins, so a cancelled job never opens it. The document is already
    // dropped when SP_APPABORT is returned.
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
    // The page is closed before the abort procedure is asked, so a refusal here drops the document
    // with this page included.
    printer->EndPageOut();
    if (!ContinueJob(dc, *printer))
        return SP_APPABORT;
    return 1;
}

int EndDoc(HDC dc) {
    auto printer = CheckedPrinter(dc);
    if (!printer)
        return SP_ERROR;
    // Needs an open document, no open page and at least one finished page. Otherwise the document
    // is dropped, not kept for another attempt: the caller must start over with StartDocA.
    if (!printer->InDocument() || printer->InPage() || printer->Pages() == 0) {
        printer->DropDocument();
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // The title is copied before FinishDocument ends the document it belongs to.
    const std::string title = printer->Title();
    std::string pdf;
    if (!printer->FinishDocument(&pdf))
        return SP_ERROR;
    // Only here does the job reach the scheduler, as one complete PDF. If that fails the PDF is
    // discarded with this call, and printing again means drawing the pages again.
    return SubmitJob(printer->PrinterSetup(), title, pdf) ? 1 : SP_ERROR;
}

int AbortDoc(HDC dc) {
    auto printer = CheckedPrinter(dc);
    if (!printer)
        return SP_ERROR;
    // There is no job to cancel at the scheduler, since none is created before EndDoc. The call
    // also succeeds when no document is open.
    printer->DropDocument();
    return 1;
}
