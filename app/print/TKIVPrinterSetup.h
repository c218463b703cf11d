// TKIVPrinterSetup: the printer settings a command line overrides in the printer's DEVMODE.
//
// Contract:
// - Six fields, -1 meaning "leave the driver's value": collate and copies (int32), paper size (a DMPAPER
//   code), paper length and width (tenths of a millimetre, the 16-bit DEVMODE fields) and orientation
//   (1 portrait, 2 landscape).
// - TransferToDevmode copies every field that is 0 or more into the DEVMODE and sets its dmFields bit;
//   the other DEVMODE fields stay as the driver gave them. A paper size given clears the paper length and
//   width bits first (the sides the driver filled in are its old paper's), so the paper takes effect;
//   a paper length or width given as well is set again and overrides that side. A null DEVMODE is
//   ignored.
// - Setters clamp to what the DEVMODE field can hold (copies to 1..32767, lengths to 1..32767): a value
//   is never wrapped into another number by the 16-bit fields.
#pragma once

#include <cstdint>

#include "platform/WinGdi.h"

class TKIVPrinterSetup {
public:
    int32_t Collate = -1;
    int32_t Copies = -1;
    int16_t PaperSize = -1;
    int16_t PaperLength = -1;
    int16_t PaperWidth = -1;
    int16_t Orientation = -1;

    void TransferToDevmode(DEVMODEA* devmode) const;

    // The 16-bit fields from wider values, clamped to 1..32767 (a value below 1 leaves the field unset).
    static int16_t ClampPositive16(int64_t value);
};
