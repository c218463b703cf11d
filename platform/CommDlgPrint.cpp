/*
 * Runs the page setup and print dialogs through the window backend and translates between the
 * caller's Windows structures and PrintDialogSettings. Both dialogs take the same path: the
 * caller's DEVMODE and DEVNAMES blocks become the initial settings, the backend lets the user edit
 * them, the printer driver turns the answer into a complete DEVMODE, and both blocks are handed
 * back through the caller's handles. Failures are reported through the common dialog error, which
 * each call clears once its arguments pass, so a cancelled dialog leaves it at 0.
 */
#include "platform/CommDlgPrint.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/PaperSizes.h"
#include "platform/WinBase.h"
#include "platform/WinError.h"
#include "platform/WinSpool.h"
#include "platform/WindowBackend.h"

namespace {

std::string NameField(const BYTE* field, size_t size) {
    // The name fields have a fixed size and may be filled to the last byte without a terminator,
    // so the length is bounded by the field.
    const char* text = reinterpret_cast<const char*>(field);
    return std::string(text, strnlen(text, size));
}

// The DEVMODE a block holds, or false when there is none (no block, one too small for the public fields).
bool ReadDevmode(HGLOBAL block, DEVMODEA* devmode) {
    // A larger block is accepted, since a driver may keep private data behind the public fields;
    // only the public part is copied.
    if (!block || GlobalSize(block) < sizeof(DEVMODEA))
        return false;
    const void* bytes = GlobalLock(block);
    if (!bytes)
        return false;
    std::memcpy(devmode, bytes, sizeof(DEVMODEA));
    GlobalUnlock(block);
    return true;
}

// What the dialog shows first: the printer and page of the DEVMODE given (or DEVNAMES' printer).
PrintDialogSettings StartSettings(HGLOBAL devmodeBlock, HGLOBAL devNamesBlock, DEVMODEA* given,
                                  bool* hasGiven) {
    PrintDialogSettings settings;
    *hasGiven = ReadDevmode(devmodeBlock, given);
    if (*hasGiven) {
        settings.printer = NameField(given->dmDeviceName, sizeof given->dmDeviceName);
        // A size that is not positive becomes 0, which ChosenDevmode takes as no paper chosen and
        // leaves the paper fields alone.
        settings.paperWidth = given->dmPaperWidth > 0 ? given->dmPaperWidth : 0;
        settings.paperLength = given->dmPaperLength > 0 ? given->dmPaperLength : 0;
        settings.paperName = NameField(given->dmFormName, sizeof given->dmFormName);
        settings.landscape = given->dmOrientation == DMORIENT_LANDSCAPE;
        settings.copies = given->dmCopies > 0 ? given->dmCopies : 1;
        settings.collate = given->dmCollate == DMCOLLATE_TRUE;
    }
    // DEVNAMES counts only when the DEVMODE is absent or names no printer.
    if (settings.printer.empty())
        settings.printer = DevNamesDevice(devNamesBlock);
    return settings;
}

// The chosen printer's DEVMODE (over the DEVMODE given when it is that printer's) with the page (paper,
// orientation) and the copies of the settings when asked; false with the dialog error set when the
// printer cannot be had.
bool ChosenDevmode(const PrintDialogSettings& settings, const DEVMODEA* given, bool page, bool copies,
                   DEVMODEA* out, std::string* name) {
    *name = settings.printer;
    if (name->empty()) {
        char buffer[512];
        DWORD size = sizeof buffer;
        if (!GetDefaultPrinterA(buffer, &size)) {
            SetCommDlgExtendedError(PDERR_NODEFAULTPRN);
            return false;
        }
        *name = buffer;
    }
    HANDLE printer = nullptr;
    if (!OpenPrinterA(name->c_str(), &printer, nullptr)) {
        SetCommDlgExtendedError(PDERR_PRINTERNOTFOUND);
        return false;
    }
    DEVMODEA in{};
    // Settings made for another printer are not carried over; the driver then starts from its own
    // defaults plus what is set below.
    if (given && NameField(given->dmDeviceName, sizeof given->dmDeviceName) == *name)
        in = *given;
    // dmFields tells the driver which members to merge, so clearing a bit makes it ignore that
    // member. Only the bits listed here survive from the caller's DEVMODE.
    in.dmFields &= DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_COLLATE |
                   DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR;
    if (page && settings.paperWidth > 0 && settings.paperLength > 0) {
        // Sizes are in tenths of a millimetre, so A4 is 2100 by 2970. A size with a known code is
        // passed as code and measures; for one without, the DM_PAPERSIZE bit is cleared so that
        // the measures alone describe the sheet.
        const int16_t code = FindPaperCode(settings.paperWidth, settings.paperLength);
        in.dmPaperSize = code ? code : DMPAPER_USER;
        in.dmPaperWidth = SHORT(std::min(settings.paperWidth, 32767));
        in.dmPaperLength = SHORT(std::min(settings.paperLength, 32767));
        in.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
        in.dmFields = code ? in.dmFields | DM_PAPERSIZE : in.dmFields & ~DM_PAPERSIZE;
    }
    if (page) {
        in.dmOrientation = settings.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        in.dmFields |= DM_ORIENTATION;
    }
    if (copies) {
        // dmCopies is a signed 16-bit member, hence the upper bound; a count of 0 or less becomes
        // 1.
        in.dmCopies = SHORT(std::clamp(settings.copies, 1, 32767));
        in.dmCollate = settings.collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
        in.dmFields |= DM_COPIES | DM_COLLATE;
    }
    // The driver merges the marked members of in with its own settings and writes a complete
    // DEVMODE to out. A negative result means failure, and the printer handle is closed in either
    // case.
    const bool ok =
        DocumentPropertiesA(nullptr, printer, name->c_str(), out, &in, DM_IN_BUFFER | DM_OUT_BUFFER) >= 0;
    ClosePrinter(printer);
    if (!ok)
        SetCommDlgExtendedError(PDERR_PRINTERNOTFOUND);
    return ok;
}

// Hands a DEVMODE back in the caller's block when it is large enough, else in a new one.
bool HandBackDevmode(HGLOBAL* block, const DEVMODEA& devmode) {
    // Reusing the block keeps the caller's handle valid. Otherwise the new block is allocated
    // before the old one is freed, so a failed allocation leaves the caller with what it had.
    if (!*block || GlobalSize(*block) < sizeof devmode) {
        HGLOBAL fresh = GlobalAlloc(GHND, sizeof devmode);
        if (!fresh)
            return false;
        if (*block)
            GlobalFree(*block);
        *block = fresh;
    }
    void* bytes = GlobalLock(*block);
    std::memcpy(bytes, &devmode, sizeof devmode);
    GlobalUnlock(*block);
    return true;
}

// Builds a DEVNAMES block: the header, then the driver, device and output names, each terminated.
// The header takes 8 bytes and the driver name 9, so a device called Laser starts at 17, the
// output name at 23, and the block is 24 bytes long. The length depends on the name, so a new
// block replaces the caller's each time.
bool HandBackDevNames(HGLOBAL* block, const std::string& device) {
    static const char driver[] = "winspool";
    const size_t driverAt = sizeof(DEVNAMES), deviceAt = driverAt + sizeof driver;
    const size_t outputAt = deviceAt + device.size() + 1, size = outputAt + 1;
    // The header stores the offsets as 16-bit values, so a longer block could not be described.
    if (size > 0xFFFF)
        return false;
    // GHND zero-fills the block, which supplies the empty output name: its single terminator is
    // never written below.
    HGLOBAL fresh = GlobalAlloc(GHND, size);
    if (!fresh)
        return false;
    char* bytes = static_cast<char*>(GlobalLock(fresh));
    const DEVNAMES names{WORD(driverAt), WORD(deviceAt), WORD(outputAt), 0};
    std::memcpy(bytes, &names, sizeof names);
    std::memcpy(bytes + driverAt, driver, sizeof driver);
    std::memcpy(bytes + deviceAt, device.c_str(), device.size() + 1);
    GlobalUnlock(fresh);
    if (*block)
        GlobalFree(*block);
    *block = fresh;
    return true;
}

bool HandBack(HGLOBAL* devmodeBlock, HGLOBAL* devNamesBlock, const DEVMODEA& devmode,
              const std::string& name) {
    if (HandBackDevmode(devmodeBlock, devmode) && HandBackDevNames(devNamesBlock, name))
        return true;
    SetCommDlgExtendedError(CDERR_DIALOGFAILURE);
    return false;
}

} // namespace

// Reads the device name from a caller's block without relying on its contents: the offset must
// point behind the header and inside the block, and the name ends at the block's end if no
// terminator comes first. Anything else gives an empty string.
std::string DevNamesDevice(HGLOBAL block) {
    const SIZE_T size = block ? GlobalSize(block) : 0;
    if (size <= sizeof(DEVNAMES))
        return "";
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    if (!bytes)
        return "";
    DEVNAMES names;
    std::memcpy(&names, bytes, sizeof names);
    std::string device;
    if (names.wDeviceOffset >= sizeof(DEVNAMES) && names.wDeviceOffset < size)
        device.assign(bytes + names.wDeviceOffset,
                      strnlen(bytes + names.wDeviceOffset, size - names.wDeviceOffset));
    GlobalUnlock(block);
    return device;
}

BOOL PageSetupDlgA(PAGESETUPDLGA* dialog) {
    if (!dialog || dialog->lStructSize != sizeof(PAGESETUPDLGA)) {
        SetCommDlgExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    SetCommDlgExtendedError(0);
    DEVMODEA given{};
    bool hasGiven = false;
    PrintDialogSettings settings;
    if (!(dialog->Flags & PSD_RETURNDEFAULT)) {
        settings = StartSettings(dialog->hDevMode, dialog->hDevNames, &given, &hasGiven);
        switch (CurrentWindowBackend().PageSetupDialog(dialog->hwndOwner, &settings)) {
        case PrintDialogAnswer::Print:
        case PrintDialogAnswer::Apply:
            break;
        case PrintDialogAnswer::Cancel:
            return FALSE;
        case PrintDialogAnswer::Failed:
            SetCommDlgExtendedError(CDERR_DIALOGFAILURE);
            return FALSE;
        }
    }
    // With PSD_RETURNDEFAULT: the default printer's own DEVMODE, nothing of the caller's merged in.
    const bool chosenPage = !(dialog->Flags & PSD_RETURNDEFAULT);
    DEVMODEA chosen;
    std::string name;
    // Copies are not applied here, so a count in the caller's DEVMODE passes through when the
    // printer stays the same.
    if (!ChosenDevmode(settings, hasGiven ? &given : nullptr, chosenPage, false, &chosen, &name) ||
        !HandBack(&dialog->hDevMode, &dialog->hDevNames, chosen, name))
        return FALSE;
    // The paper members describe the upright sheet whatever the orientation, so landscape swaps
    // them to get the size as the page is read.
    const bool landscape = chosen.dmOrientation == DMORIENT_LANDSCAPE;
    const LONG across = landscape ? chosen.dmPaperLength : chosen.dmPaperWidth;
    const LONG down = landscape ? chosen.dmPaperWidth : chosen.dmPaperLength;
    // From tenths of a millimetre to the caller's unit: an A4 width of 2100 becomes 8268
    // thousandths of an inch, as MulDiv rounds to nearest, or 21000 hundredths of a millimetre.
    if (dialog->Flags & PSD_INTHOUSANDTHSOFINCHES)
        dialog->ptPaperSize = {MulDiv(across, 1000, 254), MulDiv(down, 1000, 254)};
    else
        dialog->ptPaperSize = {across * 10, down * 10};
    return TRUE;
}

HRESULT PrintDlgExA(PRINTDLGEXA* dialog) {
    if (!dialog || dialog->lStructSize != sizeof(PRINTDLGEXA) ||
        (dialog->nMaxPageRanges > 0 && !dialog->lpPageRanges) ||
        dialog->nPageRanges > dialog->nMaxPageRanges) {
        SetCommDlgExtendedError(CDERR_STRUCTSIZE);
        return E_INVALIDARG;
    }
    SetCommDlgExtendedError(0);
    dialog->hDC = nullptr;
    // Set before anything can fail, so every later exit short of the end reports a cancelled
    // dialog and no device context.
    dialog->dwResultAction = PD_RESULT_CANCEL;
    const bool devmodeCopies = dialog->Flags & PD_USEDEVMODECOPIESANDCOLLATE;
    DEVMODEA given{};
    bool hasGiven = false;
    PrintDialogSettings settings = StartSettings(dialog->hDevMode, dialog->hDevNames, &given, &hasGiven);
    // The DEVMODE supplies the copies only when the caller asked for that and passed one; in the
    // other cases nCopies and PD_COLLATE do.
    if (!devmodeCopies || !hasGiven) {
        settings.copies = dialog->nCopies > 0 ? int(std::min<DWORD>(dialog->nCopies, 32767)) : 1;
        settings.collate = dialog->Flags & PD_COLLATE;
    }
    // The structure holds unsigned values and the settings hold int, so large page numbers are
    // capped instead of turning negative.
    settings.minPage = int(std::min<DWORD>(dialog->nMinPage, 0x7FFFFFFF));
    settings.maxPage = int(std::min<DWORD>(dialog->nMaxPage, 0x7FFFFFFF));
    settings.currentPageAllowed = !(dialog->Flags & PD_NOCURRENTPAGE);
    const bool rangesAllowed = !(dialog->Flags & PD_NOPAGENUMS);
    if ((dialog->Flags & PD_PAGENUMS) && rangesAllowed) {
        settings.pages = PrintDialogPages::Ranges;
        for (DWORD i = 0; i < dialog->nPageRanges; ++i)
            settings.ranges.emplace_back(int(dialog->lpPageRanges[i].nFromPage),
                                         int(dialog->lpPageRanges[i].nToPage));
    } else if ((dialog->Flags & PD_CURRENTPAGE) && settings.currentPageAllowed) {
        settings.pages = PrintDialogPages::Current;
    }
    const PrintDialogAnswer answer = CurrentWindowBackend().PrintDialog(dialog->hwndOwner, &settings);
    if (answer == PrintDialogAnswer::Failed) {
        SetCommDlgExtendedError(CDERR_DIALOGFAILURE);
        return E_FAIL;
    }
    // Cancelling is a success to the caller, who must look at dwResultAction; the DEVMODE and
    // DEVNAMES blocks are still untouched.
    if (answer == PrintDialogAnswer::Cancel)
        return S_OK;
    DEVMODEA chosen;
    std::string name;
    if (!ChosenDevmode(settings, hasGiven ? &given : nullptr, true, true, &chosen, &name) ||
        !HandBack(&dialog->hDevMode, &dialog->hDevNames, chosen, name))
        return E_FAIL;

    // The flags that carried the initial choice are cleared first, so that those set below reflect
    // the user's answer alone.
    dialog->Flags &= ~(PD_PAGENUMS | PD_CURRENTPAGE | PD_SELECTION | PD_COLLATE);
    dialog->nPageRanges = 0;
    if (settings.pages == PrintDialogPages::Ranges && rangesAllowed) {
        // std::clamp needs low not above high, so a maximum below the minimum is raised to it.
        // With pages 1 to 10, a range entered as 12 to 3 is put in order and cut to 3 to 10.
        const int low = settings.minPage, high = std::max(settings.minPage, settings.maxPage);
        for (const auto& [first, last] : settings.ranges) {
            // The caller's array has room for nMaxPageRanges entries; further ranges are dropped.
            if (dialog->nPageRanges == dialog->nMaxPageRanges)
                break;
            const int from = std::clamp(std::min(first, last), low, high);
            const int to = std::clamp(std::max(first, last), low, high);
            dialog->lpPageRanges[dialog->nPageRanges++] = {DWORD(from), DWORD(to)};
        }
        if (dialog->nPageRanges > 0)
            dialog->Flags |= PD_PAGENUMS;
    } else if (settings.pages == PrintDialogPages::Current && settings.currentPageAllowed) {
        dialog->Flags |= PD_CURRENTPAGE;
    }
    if (devmodeCopies) {
        // The count stays in the DEVMODE, where the printer acts on it, so the caller has to print
        // the document just once.
        dialog->nCopies = 1;
    } else {
        dialog->nCopies = DWORD(chosen.dmCopies > 0 ? chosen.dmCopies : 1);
        if (chosen.dmCollate == DMCOLLATE_TRUE)
            dialog->Flags |= PD_COLLATE;
    }
    if (answer == PrintDialogAnswer::Print && (dialog->Flags & PD_RETURNDC)) {
        // A copy, so the DEVMODE already handed back keeps the user's count. For 3 copies without
        // PD_USEDEVMODECOPIESANDCOLLATE, nCopies is 3 and the context prints 1; leaving 3 in both
        // would give 9.
        DEVMODEA forContext = chosen;
        if (!devmodeCopies)
            forContext.dmCopies = 1; // the caller makes the copies itself
        dialog->hDC = CreateDCA("WINSPOOL", name.c_str(), nullptr, &forContext);
        if (!dialog->hDC) {
            SetCommDlgExtendedError(PDERR_PRINTERNOTFOUND);
            return E_FAIL;
        }
    }
    // Apply hands back the settings like Print does, but creates no device context.
    dialog->dwResultAction = answer == PrintDialogAnswer::Print ? PD_RESULT_PRINT : PD_RESULT_APPLY;
    return S_OK;
}
