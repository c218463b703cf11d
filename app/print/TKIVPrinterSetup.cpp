/*
 * Lays the command line's overrides over the driver's DEVMODE, marking each in dmFields because a
 * driver ignores unmarked fields.
 */
#include "app/print/TKIVPrinterSetup.h"

#include "platform/WinSpool.h"

void TKIVPrinterSetup::TransferToDevmode(DEVMODEA* devmode) const {
    if (!devmode)
        return;
    if (Collate >= 0) {
        devmode->dmCollate = Collate != 0 ? 1 : 0;
        devmode->dmFields |= DM_COLLATE;
    }
    if (Copies >= 0) {
        // Without the cap, 40000 would wrap to -25536 in the 16-bit field.
        devmode->dmCopies = static_cast<SHORT>(Copies > 32767 ? 32767 : Copies);
        devmode->dmFields |= DM_COPIES;
    }
    if (PaperSize >= 0) {
        devmode->dmPaperSize = PaperSize;
        devmode->dmFields |= DM_PAPERSIZE;
        // The driver's sides are those of its own paper: left marked, they would override the new one.
        devmode->dmFields &= ~DWORD(DM_PAPERLENGTH | DM_PAPERWIDTH);
    }
    // Length and width must follow the paper size, which clears their marks; set earlier, they
    // would be lost.
    if (PaperLength >= 0) {
        devmode->dmPaperLength = PaperLength;
        devmode->dmFields |= DM_PAPERLENGTH;
    }
    if (PaperWidth >= 0) {
        devmode->dmPaperWidth = PaperWidth;
        devmode->dmFields |= DM_PAPERWIDTH;
    }
    if (Orientation >= 0) {
        devmode->dmOrientation = Orientation;
        devmode->dmFields |= DM_ORIENTATION;
    }
}

// 40000 gives 32767, and 0 gives -1, which TransferToDevmode skips.
int16_t TKIVPrinterSetup::ClampPositive16(int64_t value) {
    if (value < 1)
        return -1;
    return value > 32767 ? int16_t(32767) : static_cast<int16_t>(value);
}
