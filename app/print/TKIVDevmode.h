// TKIVDevmode: a printer's name with its DEVMODE, as the driver (the CUPS layer) gives and checks it.
//
// Contract:
// - GetPrinterInfo reads the named printer's current DEVMODE into a block of the size the driver asks
//   for (never smaller than the public DEVMODEA fields, so the printer information can compare them);
//   SetPrinterInfo hands a changed DEVMODE back to the driver, which checks and completes it in place.
//   Both answer false after reporting what failed through TExecutionLog::Error (never a box of their
//   own, so a silent batch run never waits), and write their progress lines to the error log when open.
// - Devmode() is the locked DEVMODE, null when none is held. After a failed GetPrinterInfo none is held.
// - A printer dialog takes the held block (Unlock, then Handle) and may hand back another: Adopt takes
//   that one, with the printer it names, in place of the held one.
// - Dump writes "DEVMODE:" and one line per field, or "DEVMODE: NULL" without a DEVMODE.
#pragma once

#include <cstdint>
#include <ostream>

#include "app/print/TKIVGlobalBlock.h"
#include "core/TStr.h"
#include "platform/WinGdi.h"
#include "platform/WinTypes.h"

// The named printer's current DEVMODE (its public fields) into *devmode, for the command line's /prn2pdf;
// false, reported, when it cannot be read.
bool ReadPrinterDevmode(const char* printer, DEVMODEA* devmode);

class TKIVDevmode {
public:
    bool GetPrinterInfo(HWND owner, const char* printerName);
    bool SetPrinterInfo(HWND owner);
    void Dump(std::ostream& os);

    DEVMODEA* Devmode() { return block_.Handle() ? static_cast<DEVMODEA*>(block_.Lock()) : nullptr; }
    const TStr& PrinterName() const { return name_; }
    HGLOBAL Handle() const { return block_.Handle(); }
    void Unlock() { block_.Unlock(); }
    void Adopt(HGLOBAL block, const char* printerName);
    int32_t Size() const { return size_; }
    void Clear();

private:
    TStr name_;
    TKIVGlobalBlock block_;
    int32_t size_ = 0;
};
