// The preview's pages on screen: the grey background, one or two pages each played from its enhanced
// metafile, the metafile cache and the canvas-trace lines of both.
#include "app/TOVXView.h"

#include <ostream>

#include "app/DumpDeviceCaps.h"
#include "app/RunCatching.h"
#include "canvas/TCanvasRec.h"
#include "canvas/gdi/TWinCanvas.h"
#include "core/TExecutionLog.h"
#include "core/TraceState.h"
#include "core/Win32ErrorText.h"

using namespace OVXView;

namespace {

const COLORREF Background = RGB(200, 200, 200);
const COLORREF HighlightPen = RGB(255, 0, 0);
constexpr int HighlightWidth = 3;
constexpr const char* MetafileDescription = "Orvex Metafile";

bool IsSet(const RECT& r) {
    return r.left != 0 || r.top != 0 || r.right != 0 || r.bottom != 0;
}

void WriteArea(std::ostream& os, const char* label, const RECT& r, long width, long height) {
    os << label << "(" << r.left << "," << r.top << ") (" << r.right << "," << r.bottom << ")"
       << " Width=" << width << " Height=" << height << " W/H=" << double(width) / double(height)
       << std::endl;
}

} // namespace

void TOVXView::PaintBackground(HDC dc, int x, int y, int width, int height) {
    HBRUSH grey = CreateSolidBrush(Background);
    HGDIOBJ oldBrush = SelectObject(dc, grey);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    // Without a pen a rectangle leaves out its right column and bottom row: one more covers them.
    Rectangle(dc, x, y, x + width + 1, y + height + 1);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(grey);

    // Metafiles made from pages that have since been laid out again or cleared show what is gone.
    if (metafilesOf_ != document_.PagesGeneration())
        DeleteMetafiles();
    const TPageList& pages = document_.Pages();
    // current page -1 (nothing shown yet) compares above every count.
    for (int s = 0; s < shownPages_ && unsigned(currentPage_ + s) < unsigned(pages.Count()); ++s) {
        const int page = currentPage_ + s;
        // A page whose metafile could not be made is not tried again before the pages change: its error
        // was reported once. Its place is taken before it is made, so that a paint the error box's own
        // loop dispatches meanwhile does not try it either.
        auto [cached, absent] = metafiles_.try_emplace(page, nullptr);
        HENHMETAFILE metafile = absent ? (metafiles_[page] = RemakeMetafile(page)) : cached->second;
        if (!metafile)
            continue;
        const int oldMode = SetMapMode(dc, MM_HIMETRIC);
        POINT origin = ClampOrigin({originX_ + dragOffsetX_, originY_ + dragOffsetY_}, limits_);
        DPtoLP(dc, &origin, 1);
        RECT logical = PageRect(s, origin, zoom_, pages.PageWidth(), pages.PageHeight());
        HGDIOBJ brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
        POINT corners[2] = {{logical.left, logical.top}, {logical.right, logical.bottom}};
        LPtoDP(dc, corners, 2);
        highlight_ = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        if (CanvasLog)
            WritePaintTrace(dc, logical, highlight_);
        const RECT shown = AspectCorrected(logical, highlight_);
        Rectangle(dc, shown.left, shown.top, shown.right, shown.bottom);
        PlayEnhMetaFile(dc, metafile, &shown);
        SetMapMode(dc, oldMode);
        SelectObject(dc, brush);
    }
}

void TOVXView::WritePaintTrace(HDC dc, const RECT& logical, const RECT& device) const {
    std::ostream& log = *CanvasLog;
    log << "TOVXView::PaintBackground PlayEnhMetaFile Page=" << currentPage_ << std::endl;
    log << "ViewX=" << originX_ << " ViewY=" << originY_ << " DragOffsetX=" << dragOffsetX_
        << " DragOffsetY=" << dragOffsetY_ << " Zoom=" << zoom_ << " MMORIG=(" << logical.left << ","
        << logical.top << ")" << std::endl;
    log << "ScreenDC=" << std::endl;
    DumpDeviceCaps(log, dc);
    WriteArea(log, "Metafile Area=", logical, logical.right - logical.left, logical.bottom - logical.top);
    WriteArea(log, "Device phyisical Area=", device, device.right - device.left, device.bottom - device.top);
    log << std::endl;
}

void TOVXView::OnPaint(HDC dc, int width, int height) {
    TKIVWindow::OnPaint(dc, width, height);
    if (!CanvasLog || !IsSet(highlight_))
        return;
    // The frame of the last page drawn, straight on the window, for checking the traced numbers.
    HPEN pen = CreatePen(PS_INSIDEFRAME, HighlightWidth, HighlightPen);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int oldMode = SetMapMode(dc, MM_TEXT);
    Rectangle(dc, highlight_.left, highlight_.top, highlight_.right, highlight_.bottom);
    SetMapMode(dc, oldMode);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

HENHMETAFILE TOVXView::RemakeMetafile(int page) {
    TPageList& pages = document_.Pages();
    if (page < 0 || page > pages.Count())
        return nullptr;
    // The page is played now; no command may free it meanwhile.
    const TOVXDocument::TInUse use(document_);
    HDC reference = printerInfo_.GetPrinterDC();
    const bool printer = reference != nullptr;
    if (!printer)
        reference = GetDC(nullptr);
    if (CanvasLog) {
        *CanvasLog << "TOVXView::RemakeMetafile (Page=" << page;
        if (printer)
            *CanvasLog << ") - Using printer DC for printer '" << printerInfo_.PrinterName().c_str() << "'";
        else
            *CanvasLog << ") - Using default DC";
        *CanvasLog << std::endl << "TOVXView::RemakeMetafile DEVMODE=" << std::endl;
        printerInfo_.Devmode().Dump(*CanvasLog);
        *CanvasLog << std::endl;
    }
    const int mode = document_.Mode() ? MM_HIMETRIC : MM_TEXT;
    const int referenceMode = SetMapMode(reference, mode);
    auto release = [&] {
        SetMapMode(reference, referenceMode);
        if (printer)
            DeleteDC(reference);
        else
            ReleaseDC(nullptr, reference);
    };

    const RECT frame{0, 0, pages.PageWidth(), pages.PageHeight()};
    HDC recording = CreateEnhMetaFileA(reference, nullptr, &frame, MetafileDescription);
    if (!recording) {
        TStr text("");
        text.Stream() << "Error executing 'CreateEnhMetaFile': " << LastErrorText();
        release();
        LogError(Handle(), text);
        return nullptr;
    }
    SetMapMode(recording, mode);
    if (CanvasLog) {
        *CanvasLog << "TOVXView::RemakeMetafile SCREENDC=" << std::endl;
        DumpDeviceCaps(*CanvasLog, reference);
        *CanvasLog << "TOVXView::RemakeMetafile METAFILEDC=" << std::endl;
        DumpDeviceCaps(*CanvasLog, recording);
        *CanvasLog << "TOVXView::RemakeMetafile METAFILE RECTANGLE: (0,0) (" << frame.right << ","
                   << frame.bottom << ")" << std::endl;
    }
    TStr failure;
    const bool played = RunCatching(
        " while drawing the page",
        [&] {
            if (page >= pages.Count())
                return; // a page after the last one is blank
            TCanvasRec* recorded = pages.Page(page);
            TWinCanvas canvas(recorded->GetKeyTable(), recorded->GetAttachments(), recording, false);
            canvas.EnableOutput(); // output is not recorded: the playing device draws
            recorded->Playback(&canvas);
        },
        failure);
    HENHMETAFILE metafile = nullptr;
    if (played) {
        metafile = CloseEnhMetaFile(recording);
    } else {
        DeleteDC(recording);
    }
    release();
    if (!played && ExecutionLog)
        ExecutionLog->Error(Handle(), failure);
    return metafile;
}

void TOVXView::DeleteMetafiles() {
    for (const auto& [page, metafile] : metafiles_)
        if (metafile)
            DeleteEnhMetaFile(metafile);
    metafiles_.clear();
    metafilesOf_ = document_.PagesGeneration();
}
