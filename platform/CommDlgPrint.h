// The common print dialogs (PageSetupDlgA, PrintDlgExA), with the Windows names, structures and flags,
// over the printers of the scheduler (the spool target, platform/WinSpool.h).
//
// Contract:
// - Both show the toolkit's own dialog through the window backend (PrintDialogSettings,
//   platform/WindowBackend.h): the printers are the scheduler's destinations, the one shown first the
//   printer of hDevMode (dmDeviceName), else of hDevNames, else the default one; the paper, orientation
//   and (print dialog) copies and collation start from hDevMode.
// - On OK (PageSetupDlgA TRUE) or Print/Apply (PrintDlgExA S_OK with dwResultAction PD_RESULT_PRINT or
//   PD_RESULT_APPLY), the chosen printer's DEVMODE, as DocumentPropertiesA completes it with the choices
//   made, is written into hDevMode when that block is large enough, else into a new block that replaces
//   the handle (the old block is freed); hDevNames becomes a new block naming the printer (driver
//   "winspool", no port; any block given is freed). The caller frees both with GlobalFree.
// - PageSetupDlgA: PSD_RETURNDEFAULT shows nothing and answers the default printer (hDevMode and
//   hDevNames must be null then). ptPaperSize is the sheet as it lies (landscape: the long side across),
//   in hundredths of a millimetre, or in thousandths of an inch with PSD_INTHOUSANDTHSOFINCHES. FALSE:
//   cancelled (CommDlgExtendedError 0), no dialog can be shown (CDERR_DIALOGFAILURE), no default printer
//   (PDERR_NODEFAULTPRN), a printer the scheduler does not know (PDERR_PRINTERNOTFOUND), a bad structure
//   (CDERR_STRUCTSIZE).
// - PrintDlgExA: the pages nMinPage..nMaxPage with "All", "Pages" (ranges, unless PD_NOPAGENUMS) and
//   "Current page" (unless PD_NOCURRENTPAGE); selection is never offered. On return Flags holds
//   PD_PAGENUMS with the chosen ranges in lpPageRanges (at most nMaxPageRanges, each within
//   nMinPage..nMaxPage, 1-based and inclusive), or PD_CURRENTPAGE, or neither (all pages). Copies and
//   collation come back in the DEVMODE with PD_USEDEVMODECOPIESANDCOLLATE (nCopies 1), else in nCopies
//   and PD_COLLATE. PD_RETURNDC gives the chosen printer's context in hDC after Print (null after Apply
//   and Cancel); the caller deletes it. Answers S_OK also for Cancel (PD_RESULT_CANCEL), E_INVALIDARG
//   for a bad structure, E_FAIL when no dialog can be shown or the printer cannot be read
//   (CommDlgExtendedError says which).
// - One thread, the window thread; both run a nested message loop while the dialog is up.
#pragma once

#include <string>

#include "platform/CommDlg.h"
#include "platform/WinGlobal.h"
#include "platform/WinUser.h"

typedef LONG HRESULT;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);

struct PAGESETUPDLGA {
    DWORD lStructSize; // sizeof(PAGESETUPDLGA)
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    DWORD Flags;
    POINT ptPaperSize;
    RECT rtMinMargin;
    RECT rtMargin;
    HINSTANCE hInstance;
    LPARAM lCustData;
    void* lpfnPageSetupHook;
    void* lpfnPagePaintHook;
    LPCSTR lpPageSetupTemplateName;
    HGLOBAL hPageSetupTemplate;
};

constexpr DWORD PSD_INTHOUSANDTHSOFINCHES = 0x00000004;
constexpr DWORD PSD_INHUNDREDTHSOFMILLIMETERS = 0x00000008;
constexpr DWORD PSD_DISABLEMARGINS = 0x00000010;
constexpr DWORD PSD_RETURNDEFAULT = 0x00000400;

// A DEVNAMES block: the offsets (in bytes from the block's start) of three terminated texts that follow.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
constexpr WORD DN_DEFAULTPRN = 0x0001;

struct PRINTPAGERANGE {
    DWORD nFromPage;
    DWORD nToPage;
};

struct PRINTDLGEXA {
    DWORD lStructSize; // sizeof(PRINTDLGEXA)
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags;
    DWORD Flags2;
    DWORD ExclusionFlags;
    DWORD nPageRanges;
    DWORD nMaxPageRanges;
    PRINTPAGERANGE* lpPageRanges;
    DWORD nMinPage;
    DWORD nMaxPage;
    DWORD nCopies;
    HINSTANCE hInstance;
    LPCSTR lpPrintTemplateName;
    void* lpCallback;
    DWORD nPropertyPages;
    void* lphPropertyPages;
    DWORD nStartPage;
    DWORD dwResultAction;
};

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
constexpr DWORD PD_CURRENTPAGE = 0x00400000;
constexpr DWORD PD_NOCURRENTPAGE = 0x00800000;

constexpr DWORD START_PAGE_GENERAL = 0xFFFFFFFF;

constexpr DWORD PD_RESULT_CANCEL = 0;
constexpr DWORD PD_RESULT_PRINT = 1;
constexpr DWORD PD_RESULT_APPLY = 2;

// CommDlgExtendedError codes of the print dialogs.
constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
constexpr DWORD PDERR_PRINTERNOTFOUND = 0x100B;

BOOL PageSetupDlgA(PAGESETUPDLGA* dialog);
HRESULT PrintDlgExA(PRINTDLGEXA* dialog);

// The device (printer) a DEVNAMES block names, read within the block's size; "" for no block, a damaged
// one or an empty name. Not a Windows call: the dialogs' callers read their answer with it.
std::string DevNamesDevice(HGLOBAL block);
