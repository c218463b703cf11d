// Printer settings: the DEVMODE field bits, orientations and paper codes the printer code reads and sets.
//
// Contract: header-only constants with the Windows values (they are stored in DEVMODEA, platform/WinGdi.h,
// and compared with what a driver reports), so never renumber them.
#pragma once

#include "platform/WinGdi.h" // DEVMODEA, the orientation and paper-size field bits

// The other dmFields bits: which DEVMODEA fields hold a value.
constexpr DWORD DM_SCALE = 0x00000010;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr DWORD DM_DEFAULTSOURCE = 0x00000200;
constexpr DWORD DM_PRINTQUALITY = 0x00000400;
constexpr DWORD DM_COLOR = 0x00000800;
constexpr DWORD DM_DUPLEX = 0x00001000;
constexpr DWORD DM_YRESOLUTION = 0x00002000;
constexpr DWORD DM_TTOPTION = 0x00004000;
constexpr DWORD DM_COLLATE = 0x00008000;
constexpr DWORD DM_FORMNAME = 0x00010000;

// The paper codes the program names itself (the whole list of names is PaperSizeFromName's).
constexpr SHORT DMPAPER_LETTER = 1;
constexpr SHORT DMPAPER_LEGAL = 5;
constexpr SHORT DMPAPER_EXECUTIVE = 7;
constexpr SHORT DMPAPER_A3 = 8;
constexpr SHORT DMPAPER_A4 = 9;
constexpr SHORT DMPAPER_A5 = 11;
constexpr SHORT DMPAPER_B4 = 12;
constexpr SHORT DMPAPER_B5 = 13;
constexpr SHORT DMPAPER_LAST = 118;

// DMPAPER_USER: a paper given by dmPaperWidth and dmPaperLength only.
constexpr SHORT DMPAPER_USER = 256;
constexpr SHORT DMCOLLATE_FALSE = 0;
constexpr SHORT DMCOLLATE_TRUE = 1;
constexpr SHORT DMCOLOR_MONOCHROME = 1;
constexpr SHORT DMCOLOR_COLOR = 2;
constexpr SHORT DMBIN_AUTO = 7;

// ---------------------------------------------------------------------------------------------------------
// Printers and print jobs (platform/WinSpool.cpp, the spool target over CUPS).
//
// Contract:
// - A printer is a CUPS destination of the scheduler libcups is configured for ($CUPS_SERVER, then the
//   client configuration); the default printer is CUPS' default destination. Every call talks to the
//   scheduler over a connection of its own on which every wait is bounded (5 s to connect, 10 s for an
//   answer). No scheduler reachable fails with RPC_S_SERVER_UNAVAILABLE, a scheduler that does not
//   answer with ERROR_TIMEOUT, an unknown printer with ERROR_INVALID_PRINTER_NAME, and a request or job
//   the scheduler refuses with its own reason in the last error's text (platform/WinError.h).
// - Names and titles that are UTF-8 reach the scheduler as the bytes given (a command line gives them
//   so); others are read as Windows-1252. GetDefaultPrinterA answers the name's bytes as the scheduler
//   has them, so that they find the same queue when given back.
// - OpenPrinterA gives a printer handle for ClosePrinter (defaults are ignored). DocumentPropertiesA with
//   mode 0 answers the size of the DEVMODE (sizeof(DEVMODEA): no driver data); with DM_OUT_BUFFER it
//   fills out with the printer's defaults (media, orientation, copies, resolution), overridden, with
//   DM_IN_BUFFER, by every field whose dmFields bit is set in `in` (checked: an unknown paper code, a
//   paper side or copy count outside the 16-bit field's positive range, or an orientation other than
//   1 or 2 is refused with ERROR_INVALID_PARAMETER). in and out may be the same. Answers IDOK (1), or a
//   negative value on failure.
// - CreateDCA("DISPLAY", ...) makes a screen context released with DeleteDC; CreateDCA("WINSPOOL",
//   printer, NULL, devmode) a printer context whose page, resolution and copies come from devmode (the
//   printer's defaults when null). A printer context is a device of its own: it draws on a PDF page
//   between StartPage and EndPage; EndDoc hands the finished PDF document to CUPS as one job named by
//   DOCINFOA's lpszDocName. AbortDoc (or DeleteDC before EndDoc) drops the document: no job reaches the
//   scheduler. Nothing is written to disk on the way.
// - StartPage and EndPage first call the abort procedure set with SetAbortProc; when it answers FALSE
//   the document is aborted and they answer SP_APPABORT. Out of order calls (a page outside a document, a
//   page inside a page) answer SP_ERROR. EndDoc without a page aborts the document and answers SP_ERROR.
// ---------------------------------------------------------------------------------------------------------
constexpr DWORD DM_UPDATE = 1;
constexpr DWORD DM_COPY = 2;
constexpr DWORD DM_PROMPT = 4;
constexpr DWORD DM_MODIFY = 8;
constexpr DWORD DM_OUT_BUFFER = DM_COPY;
constexpr DWORD DM_IN_BUFFER = DM_MODIFY;

constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;

typedef BOOL (*ABORTPROC)(HDC dc, int error);

struct DOCINFOA {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;
    LPCSTR lpszDatatype;
    DWORD fwType;
};

// DocumentPropertiesA answers IDOK (1, platform/WinUser.h) on success.
BOOL OpenPrinterA(LPCSTR name, HANDLE* printer, void* defaults);
BOOL ClosePrinter(HANDLE printer);
LONG DocumentPropertiesA(HWND owner, HANDLE printer, LPCSTR deviceName, DEVMODEA* out, const DEVMODEA* in,
                         DWORD mode);
// The default printer's name into buffer (terminated); *size gets the length needed with the terminator.
// FALSE with ERROR_INSUFFICIENT_BUFFER when it does not fit, ERROR_INVALID_PRINTER_NAME when there is none.
BOOL GetDefaultPrinterA(LPSTR buffer, LPDWORD size);

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* devmode);
int StartDocA(HDC dc, const DOCINFOA* info); // a job number above 0, or SP_ERROR
int StartPage(HDC dc);                       // above 0, SP_ERROR or SP_APPABORT
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
int SetAbortProc(HDC dc, ABORTPROC proc);
