/*
 * Fetches a printer's DEVMODE from its driver into a block of global memory, has the driver check
 * and merge a changed one, and prints its fields. The block, its size and the printer name are
 * shared state: GetPrinterInfo or Adopt sets them, and SetPrinterInfo needs all three to reopen
 * the printer and compare lengths. Both spooler methods open a printer handle of their own and
 * close it before they return. Failures are reported to the given owner window and returned as
 * false.
 */
#include "app/print/TKIVDevmode.h"

#include <algorithm>
#include <cstring>

#include "app/print/PrintLog.h"
#include "core/ClassicLocale.h"
#include "core/Win32ErrorText.h"
#include "platform/WinSpool.h"

namespace {

// A driver that asks for more than this is not believed (a DEVMODE with its private data is a few KB).
constexpr LONG MaxDevmodeBytes = 1 << 20;

// A fixed-size name field of DEVMODE as text: at most its size, up to the first zero byte.
std::string NameField(const BYTE* field, size_t size) {
    // A name that fills its field has no terminating zero, so the scan has to stop at the field
    // size.
    const char* text = reinterpret_cast<const char*>(field);
    return std::string(text, strnlen(text, size));
}

TStr Message() {
    return TStr("");
}

} // namespace

// The printer name survives, so only the DEVMODE and its length are forgotten.
void TKIVDevmode::Clear() {
    block_.Free();
    size_ = 0;
}

// The length comes from the block itself, and a null printerName keeps the name already held,
// which SetPrinterInfo will open.
void TKIVDevmode::Adopt(HGLOBAL block, const char* printerName) {
    block_.Adopt(block);
    size_ = int32_t(block_.Size());
    if (printerName)
        name_ = printerName;
}

// The driver is asked twice: with no buffer it returns the length it needs, then it fills a block
// of that length. If opening fails the name is emptied as well; later failures keep the name but
// leave no DEVMODE.
bool TKIVDevmode::GetPrinterInfo(HWND owner, const char* printerName) {
    // Dropping the old block first means a failed call cannot leave another printer's DEVMODE
    // behind.
    Clear();
    name_ = printerName ? printerName : "";
    const char* name = name_.c_str();
    TStr line = Message();
    line.Stream() << "Starting execution of 'OpenPrinter' for printer '" << name << "'";
    PrintLog(line);
    HANDLE printer = nullptr;
    const BOOL opened = OpenPrinterA(name, &printer, nullptr);
    line = Message();
    line.Stream() << "Terminated execution of 'OpenPrinter' for printer '" << name << "' Result=" << opened;
    PrintLog(line);
    if (!opened) {
        TStr text = Message();
        text.Stream() << "Error executing 'OpenPrinter' of printer '" << name << "': " << LastErrorText();
        PrintError(owner, text);
        name_ = TStr("");
        return false;
    }
    PrintLog("Starting execution of 'DocumentProperties' to retrieve the length of DEVMODE");
    const LONG n = DocumentPropertiesA(owner, printer, name, nullptr, nullptr, 0);
    if (n < 0 || n > MaxDevmodeBytes) {
        TStr text = Message();
        text.Stream() << "Error executing 'DocumentProperties' to retrieve DEVMODE length of printer '"
                      << name << "': " << LastErrorText();
        // The error text is built and reported before ClosePrinter, which could change the
        // thread's last error.
        PrintError(owner, text);
        ClosePrinter(printer);
        return false;
    }
    line = Message();
    line.Stream() << "Done 'DocumentProperties' (length = " << n << ")";
    PrintLog(line);
    PrintLog("Starting allocation of memory for DEVMODE");
    // Never less than the public fields: the printer information compares those 156 bytes.
    if (!block_.Alloc(std::max<size_t>(size_t(n), sizeof(DEVMODEA)))) {
        TStr text = Message();
        text.Stream() << "Error executing memory allocation of " << n
                      << " bytes to retrieve DEVMODE for printer '" << name << "': " << LastErrorText();
        PrintError(owner, text);
        ClosePrinter(printer);
        return false;
    }
    // The driver's own length is kept, not the allocated one: if it asks for 150 bytes, 156 are
    // allocated but 150 is stored, so the comparison in SetPrinterInfo still matches.
    size_ = n;
    PrintLog("Done allocation of memory for DEVMODE");
    line = Message();
    line.Stream() << "Starting execution of 'DocumentProperties' to retrieve DEVMODE data for printer '"
                  << name << "'";
    PrintLog(line);
    // DM_OUT_BUFFER alone makes the driver write its current settings without showing a dialog.
    if (DocumentPropertiesA(owner, printer, name, Devmode(), nullptr, DM_OUT_BUFFER) < 0) {
        TStr text = Message();
        text.Stream() << "Error executing 'DocumentProperties' to retrieve DEVMODE data for printer '" << name
                      << "': " << LastErrorText();
        PrintError(owner, text);
        // The block was allocated but not validly filled, so it must not stay available as a
        // DEVMODE.
        Clear();
        ClosePrinter(printer);
        return false;
    }
    line = Message();
    line.Stream() << "Done execution of 'DocumentProperties' to retrieve DEVMODE data for printer '" << name
                  << "'";
    PrintLog(line);
    PrintLog("Starting execution of 'ClosePrinter'");
    ClosePrinter(printer);
    PrintLog("Done execution of 'ClosePrinter'");
    return true;
}

// Passes the held DEVMODE through the driver and keeps the merged result in the same block. The
// printer's stored defaults are not written; the change lives only in this object.
bool TKIVDevmode::SetPrinterInfo(HWND owner) {
    DEVMODEA* devmode = Devmode();
    if (!devmode) {
        PrintError(owner, "Error executing 'SetPrinter': DEVMODE not allocated");
        return false;
    }
    const char* name = name_.c_str();
    HANDLE printer = nullptr;
    if (!OpenPrinterA(name, &printer, nullptr)) {
        TStr text = Message();
        text.Stream() << "Error executing 'OpenPrinter' of printer '" << name << "': " << LastErrorText();
        PrintError(owner, text);
        return false;
    }
    bool ok = false;
    // The length is asked again because the driver may have changed since the block was filled.
    // With 220 bytes held and 1244 now expected, the driver would write past the block, so any
    // difference is refused.
    const LONG n = DocumentPropertiesA(owner, printer, name, nullptr, nullptr, 0);
    TStr text = Message();
    if (n < 0) {
        text.Stream() << "Error executing 'DocumentProperties' to retrieve DEVMODE length of printer '"
                      << name << "': " << LastErrorText();
    } else if (n != size_) {
        text.Stream() << "Lenght mismatch retrieving DEVMODE printer '" << name << "'. Allocated=" << size_
                      << ", expected " << n;
    } else if (DocumentPropertiesA(owner, printer, name, devmode, devmode, DM_IN_BUFFER | DM_OUT_BUFFER) <
               0) {
        text.Stream() << "Error executing 'DocumentProperties' to set/retrieve DEVMODE data for printer '"
                      << name << "': " << LastErrorText();
    } else {
        ok = true;
    }
    // The message already holds the error text by now, so closing the handle cannot alter what is
    // reported.
    ClosePrinter(printer);
    if (!ok)
        PrintError(owner, text);
    return ok;
}

// Every listed field is printed whether or not its dmFields bit is set, so a value may be one the
// driver never filled in.
void TKIVDevmode::Dump(std::ostream& os) {
    ClassicLocaleScope classic(os);
    const DEVMODEA* d = Devmode();
    if (!d) {
        os << "DEVMODE: NULL";
        return;
    }
    os << "DEVMODE:";
    os << "\n  DeviceName........: " << NameField(d->dmDeviceName, sizeof d->dmDeviceName);
    os << "\n  SpecVersion.......: " << d->dmSpecVersion;
    os << "\n  DriverVersion.....: " << d->dmDriverVersion;
    os << "\n  Size..............: " << d->dmSize;
    os << "\n  DriverExtra.......: " << d->dmDriverExtra;
    // A decimal bit mask: DM_ORIENTATION (1) and DM_PAPERSIZE (2) together print as 3.
    os << "\n  Fields............: " << d->dmFields;
    os << "\n  Orientation.......: " << d->dmOrientation;
    os << "\n  PaperSize.........: " << d->dmPaperSize;
    os << "\n  PaperLength.......: " << d->dmPaperLength;
    os << "\n  PaperWidth........: " << d->dmPaperWidth;
    os << "\n  Scale.............: " << d->dmScale;
    os << "\n  Copies............: " << d->dmCopies;
    os << "\n  DefaultSource.....: " << d->dmDefaultSource;
    os << "\n  PrintQuality......: " << d->dmPrintQuality;
    os << "\n  Color.............: " << d->dmColor;
    os << "\n  Duplex............: " << d->dmDuplex;
    os << "\n  YResolution.......: " << d->dmYResolution;
    os << "\n  TTOption..........: " << d->dmTTOption;
    os << "\n  Collate...........: " << d->dmCollate;
    os << "\n  FormName..........: " << NameField(d->dmFormName, sizeof d->dmFormName);
    os << "\n  LogPixels.........: " << d->dmLogPixels;
    os << "\n  BitsPerPel........: " << d->dmBitsPerPel;
    os << "\n  PelsWidth.........: " << d->dmPelsWidth;
    os << "\n  PelsHeight........: " << d->dmPelsHeight;
    // This field shares its storage with dmNup, so for a printer it can hold the pages-per-sheet
    // setting.
    os << "\n  DisplayFlags......: " << d->dmDisplayFlags;
    os << "\n  DisplayFrequency..: " << d->dmDisplayFrequency;
    os << "\n  ICMMethod.........: " << d->dmICMMethod;
    os << "\n  ICMIntent.........: " << d->dmICMIntent;
    os << "\n  MediaType.........: " << d->dmMediaType;
    os << "\n  DitherType........: " << d->dmDitherType;
    os << "\n  Reserved1.........: " << d->dmReserved1;
    os << "\n  Reserved2.........: " << d->dmReserved2;
    os.flush();
}

// Copies just the public fields; on failure, or with a null target, nothing is written.
// dmDriverExtra may still count private bytes that were not copied, so the result must not go back
// to a driver as a complete DEVMODE.
bool ReadPrinterDevmode(const char* printer, DEVMODEA* devmode) {
    TKIVDevmode reader;
    if (!devmode || !reader.GetPrinterInfo(nullptr, printer))
        return false;
    // Reading a full DEVMODEA stays inside the block because GetPrinterInfo allocates at least
    // that much, even when the driver asks for less.
    std::memcpy(devmode, reader.Devmode(), sizeof(DEVMODEA));
    return true;
}
