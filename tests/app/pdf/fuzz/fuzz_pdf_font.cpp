// A font file of the user's, through the whole PDF font road: the installed-font table's reader and
// FreeType take it as they would from the font folder, then a PDF document embeds it, draws every
// Windows-1252 character in it and is saved. The road must never crash; a font it cannot use is replaced
// with its warning, and the document is always saved.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "app/pdf/TPDFEmbeddedFont.h"
#include "app/pdf/TPDFException.h"
#include "app/pdf/TPDFOrvexCanvas.h"
#include "app/pdf/TPDFPrinter.h"
#include "canvas/TCanvas.h"
#include "canvas/text/TSystemFontTable.h"
#include "canvas/text/TrueTypeNames.h"
#include "core/TKeyTable.h"
#include "tests/support/FuzzLimits.h"
#include "tests/support/FuzzTarget.h"

namespace {

const char* const Face = "Fuzzed Face";

// Every byte from the space on, as text.
std::string AllCharacters() {
    std::string text;
    for (int c = 0x20; c <= 0xFF; ++c)
        text += char(c);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxFontFuzzInput)
        return 0;
    FuzzWriteScratch(data, size);
    const std::string font = FuzzScratchPath();
    // What the installed-font table asks of a file before the PDF fonts see it.
    FontFileBytes bytes(font.c_str());
    std::string family, error;
    unsigned macStyle = 0;
    if (!ReadTrueTypeNames(bytes, &family, &macStyle, &error))
        return 0;
    TSystemFontEntry entry(family.c_str(), font.c_str(), 0);
    if (!entry.LoadMetrics())
        return 0;

    static const std::string pdf = FuzzScratchPath() + ".pdf";
    static const std::string text = AllCharacters();
    std::ostringstream messages;
    {
        TPDFPrinter printer;
        printer.Create(pdf.c_str(), TPDFPrinterSetup());
        printer.AddPage();
        printer.Fonts().SetFaceFinder(
            [&](const char* face, int style, std::ostream*, TPDFInstalledFace& found) {
                if (std::string(face) != Face || style != 0)
                    return false;
                found.FullPath = font.c_str();
                found.LogFont = entry.LogFont;
                found.WinPositiveRatio = entry.WinPositiveRatio;
                found.WinDescentOnAscentRatio = entry.WinDescentOnAscentRatio;
                return true;
            });
        TKeyTable keys;
        TPDFOrvexCanvas canvas(&keys, nullptr, &messages);
        canvas.SetPage(printer);
        canvas.EnableOutput();
        try {
            canvas.SetFont(fstEmbed, Face, 423, 0); // embedded: the loader reads and copies the most
            canvas.WriteText(TRect(1000, 1000, 20000, 28000), text.c_str(), 0, nullptr);
            canvas.SetFont(0, Face, 300, 900);
            canvas.WriteText(TRect(1000, 1000, 20000, 28000), text.c_str(), cnsOneLine, nullptr);
            printer.Finish(nullptr, false);
        } catch (const TPDFException& e) {
            // A font the checks let through must cost neither the page nor the document.
            fprintf(stderr, "PDF failure: %s\nfont messages: %s\n", e.Text(), messages.str().c_str());
            __builtin_trap();
        }
    }
    FontsToEmbed.Clear();
    return 0;
}
