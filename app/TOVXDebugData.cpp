#include "app/TOVXDebugData.h"

#include <sstream>

#include "app/DumpDeviceCaps.h"
#include "app/TOVXView.h"
#include "app/TraceFiles.h"
#include "app/ui/AskFileName.h"
#include "app/ui/OrvexResources.h"
#include "core/TraceState.h"

TOVXDebugData::~TOVXDebugData() {
    CloseTraceFiles();
}

HMENU TOVXDebugData::PrepareMenu() {
    HMENU menu = menu_.Get();
    if (!menu)
        return nullptr;
    const auto check = [menu](UINT command, bool on) {
        CheckMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    };
    check(cmdTracePlace, PlaceLog != nullptr);
    check(cmdTraceCanvas, CanvasLog != nullptr);
    check(cmdTraceQdl, PlaceLog != nullptr && QdlTraceOn);
    // The instruction trace writes into trace.log: without it the switch means nothing.
    EnableMenuItem(menu, cmdTraceQdl, MF_BYCOMMAND | (PlaceLog ? MF_ENABLED : MF_GRAYED));
    check(cmdUseHimetric, view_.useHimetric);
    check(cmdEnableLogCommand, LogCommandOn != 0);
    check(cmdTracePdf, PdfLog != nullptr);
    return menu;
}

void TOVXDebugData::ShowMenu(HWND owner, int x, int y) {
    if (!PrepareMenu())
        return;
    const UINT chosen = menu_.Track(owner, x, y);
    if (chosen)
        RunCommand(chosen);
}

void TOVXDebugData::RunCommand(UINT command) {
    RunCommandWhenAllowed(command, [this, command] { RunNow(command); });
}

void TOVXDebugData::RunNow(UINT command) {
    switch (command) {
    case cmdTracePlace:
        TogglePlaceTrace();
        break;
    case cmdTraceQdl:
        QdlTraceOn = !QdlTraceOn;
        break;
    case cmdGenerateMakeTree:
        GenerateMakeTree();
        break;
    case cmdEnableLogCommand:
        LogCommandOn = !LogCommandOn;
        break;
    case cmdUseHimetric:
        view_.useHimetric = !view_.useHimetric;
        view_.Relayout();
        break;
    case cmdVideoInformation:
        ShowVideoInformation();
        break;
    case cmdTraceCanvas:
        ToggleCanvasTrace();
        break;
    case cmdShowPrinterName:
        ShowPrinterName(view_.Window());
        break;
    case cmdTracePdf:
        TogglePdfTrace();
        break;
    default:
        break;
    }
}

void TOVXDebugData::TogglePlaceTrace() {
    TogglePlaceLog();
}

void TOVXDebugData::ToggleCanvasTrace() {
    ToggleCanvasLog();
}

void TOVXDebugData::TogglePdfTrace() {
    TogglePdfLog();
}

void TOVXDebugData::GenerateMakeTree() {
    TStr name;
    if (AskFileName(view_.Window(), TFileDialog::Save, "TRE Files\0*.tre\0All Files\0*.*\0", nullptr, &name))
        view_.Document().ExportMakeTree(name.c_str());
}

TStr TOVXDebugData::PrinterNameText(const TStr& name) {
    static const char hex[] = "0123456789ABCDEF";
    TStr text("Current printer name: [");
    for (const char* p = name.c_str(); *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == ' ') {
            text += "<SPC>";
        } else if (c == '<') {
            text += "<LT>";
        } else if (c == '>') {
            text += "<GT>";
        } else if (c < 32 || c > 127) {
            const char escaped[] = {'<', 'x', hex[c >> 4], hex[c & 15], '>', '\0'};
            text += escaped;
        } else {
            text.AppendChar(char(c));
        }
    }
    text += "]";
    return text;
}

void TOVXDebugData::ShowPrinterName(HWND owner) {
    MessageBoxA(owner, PrinterNameText(view_.PrinterInfo().PrinterName()).c_str(), "Printer name", MB_OK);
}

void TOVXDebugData::ShowVideoInformation() {
    HWND window = view_.Window();
    HDC dc = GetDC(window);
    std::ostringstream dump;
    DumpDeviceCaps(dump, dc);
    if (dc)
        ReleaseDC(window, dc);
    MessageBoxA(window, dump.str().c_str(), "Display info", MB_OK);
}
