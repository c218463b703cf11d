// The preview window's behaviour: the toolbar, the commands, page changes, zoom and fitting, the scroll
// bars, the mouse, the wheel and the keys. The rules' arithmetic is app/TOVXViewRules.cpp; the pages'
// painting and their metafiles are app/TOVXViewPages.cpp.
#include "app/TOVXView.h"

#include "app/PerfCounterMilliseconds.h"
#include "app/TOVXInfoBox.h"
#include "app/ui/OrvexResources.h"
#include "app/ui/TKIVBitmapped.h"
#include "app/ui/TKIVButtonBitmapped.h"
#include "app/ui/TKIVModalDialog.h"
#include "app/ui/TKIVReactor.h"
#include "app/ui/TKIVStrings.h"

using namespace OVXView;

namespace {

// The toolbar buttons' id and image key are their command less 800; they are drawn at alpha 180.
constexpr int FirstToolbarCommand = cmdFirstPage;
constexpr int32_t ButtonAlpha = 180;

// Works both ways round: the buttons are created under this id and later found by it, in
// BelowButton and UpdateButtons. cmdFirstPage gets id 0.
int32_t ButtonId(int command) {
    return command - FirstToolbarCommand;
}

} // namespace

// The base attach runs first. The window must exist by now, because every button's reactor is
// given Handle() at construction and posts its command there.
void TOVXView::OnAttach() {
    TKIVWindow::OnAttach();
    for (const TOVXToolbarButton& row : OrvexToolbar()) {
        const int32_t id = ButtonId(row.command);
        auto* button = new TKIVButtonBitmapped(id, TKIVBitmapped::Find(id),
                                               TKIVStrings::Get(row.tooltip, nullptr).c_str(), ButtonAlpha,
                                               new TKIVReactorWinCmd(Handle(), int(row.command)));
        AddObject(button);
        toolbar_.Add(button, row.newGroup);
    }
    infoBox_ = new TOVXInfoBox();
    AddObject(infoBox_);
    // Finds the buttons by id, so it has to come after the loop that adds them.
    UpdateButtons();
}

// Acts on the message first and then passes it to the base in every case, so a case that breaks
// here still gets the base's handling.
LRESULT TOVXView::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The high word holds a position only for the thumb requests; with the others it carries
        // nothing to use.
        OnScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam), HIWORD(wParam));
        break;
    case WM_KEYDOWN:
        if (std::optional<int> page =
                KeyPage(ScanCodeOfKeyLParam(lParam), currentPage_, document_.Pages().Count()))
            GotoPage(*page);
        break;
    case WM_MOUSEWHEEL:
        // The macro keeps the sign: one notch towards the user is -120, which a plain HIWORD would
        // turn into 65416.
        OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case WM_SIZE:
        OnResize(LOWORD(lParam), HIWORD(lParam));
        Invalidate();
        break;
    default:
        break;
    }
    return TKIVWindow::WndProc(window, message, wParam, lParam);
}

// The lambda holds its own copy of id, so it stays usable if it is run after OnCommand has
// returned; the view itself must still exist then.
void TOVXView::OnCommand(int id, int notification, LPARAM lParam) {
    RunCommandWhenAllowed(UINT(id), [this, id] { RunCommand(id); });
}

void TOVXView::RunCommand(int id) {
    switch (id) {
    case cmdFirstPage:
        GotoFirstPage();
        break;
    case cmdOpenMenu:
        OpenMenuCommand();
        break;
    case cmdClose:
        DestroyWindow();
        break;
    case cmdDebugMenu:
        if (dialogs_) {
            const POINT at = BelowButton(ButtonId(cmdDebugMenu));
            dialogs_->DebugMenu(Handle(), at.x, at.y);
        }
        break;
    case cmdTwoPages:
        FitPages(2);
        break;
    case cmdAbout: {
        TKIVModalDialog about;
        about.DoModal(resAbout, Handle());
        break;
    }
    case cmdPrinterSetup:
        printerInfo_.SelectPrinterDialog(Handle(), false);
        // The fitted zoom depends on the page size in printerInfo_, which the dialog may have
        // changed. A zoom chosen by hand is left alone.
        if (fitMode_)
            FitPages(shownPages_);
        break;
    case cmdPreviousPage:
        // No value means there is no page to go to, and the view is not touched.
        if (std::optional<int> page = PreviousPage(currentPage_))
            GotoPage(*page);
        break;
    case cmdNextPage:
        if (std::optional<int> page = NextPage(currentPage_, document_.Pages().Count()))
            GotoPage(*page);
        break;
    case cmdPrint:
        PrintDocument(nullptr, nullptr, TKIVPrinterSetup());
        if (fitMode_)
            FitPages(shownPages_);
        break;
    case cmdOnePage:
        FitPages(1);
        break;
    case cmdZoomOut:
        // Changing the zoom by a step ends fit mode, so the vertical bar and the wheel go from
        // turning pages to moving the origin. SetZoom does not repaint, hence the Invalidate.
        SetZoom(zoom_ - ZoomStep);
        Invalidate();
        break;
    case cmdZoomIn:
        SetZoom(zoom_ + ZoomStep);
        Invalidate();
        break;
    default:
        break;
    }
}

// One menu leads to three outcomes: the open dialog, the PDF dialog, or a recent file whose name
// the menu itself has written into name. The command codes are tested first, so a name counts as a
// recent file only when neither code was returned.
void TOVXView::OpenMenuCommand() {
    if (!dialogs_)
        return;
    const POINT at = BelowButton(ButtonId(cmdOpenMenu));
    TStr name;
    const int chosen = dialogs_->OpenMenu(Handle(), at.x, at.y, &name);
    if (chosen == int(cmdOpenFile)) {
        // Drops whatever the menu left in name, so that the dialog starts from an empty one.
        name = TStr();
        if (dialogs_->OpenDialog(Handle(), &name))
            OpenReport(name.c_str());
    } else if (chosen == int(cmdPrintPdf)) {
        dialogs_->PrintPdfDialog(*this);
    } else if (name.Length() > 0) {
        OpenReport(name.c_str()); // a recent file
    }
    // Shared by the dialog and the recent files; an empty name adds nothing to the list.
    if (name.Length() > 0)
        dialogs_->AddRecentFile(name.c_str());
}

void TOVXView::OpenReport(const char* name) {
    if (!document_.Open(name))
        return; // in use by a run: it goes on with what it has
    RefreshAfterOpening();
}

// The order matters. ResetView puts the zoom at 1.0, which remains in force if FitPages finds no
// page size or client area; the page is chosen last, when the zoom is settled, so that
// GotoFirstPage sets buttons, info box and bars for the new document.
void TOVXView::RefreshAfterOpening() {
    DefaultPdfName();
    ResetView(true);
    if (Handle())
        UpdateWindow(Handle());
    Dispose(false);
    FitPages(1);
    GotoFirstPage();
}

// Gives the button's lower left corner in screen coordinates, where a menu can drop down. With the
// client area at (100,200) and a button at (40,2) that is 24 high, the result is (140,226). An
// unknown id gives the client area's own corner, and without a window the point stays in client
// coordinates.
POINT TOVXView::BelowButton(int32_t id) const {
    POINT at{0, 0};
    if (const TKIVObject* button = FindObject(id))
        at = {button->GetX(), button->GetY() + button->GetHeight()};
    if (Handle())
        ClientToScreen(Handle(), &at);
    return at;
}

// Measures the dpi on the window's device context, or on the whole screen's when there is no
// window or it yields none. If that fails too, the defaults of TOVXScreen are returned.
TOVXScreen TOVXView::Screen() const {
    TOVXScreen screen;
    HWND window = Handle();
    HDC dc = window ? GetDC(window) : nullptr;
    if (!dc) {
        // ReleaseDC must be given the same window that GetDC was, so the fallback clears it.
        window = nullptr;
        dc = GetDC(nullptr);
    }
    if (dc) {
        screen.dpiX = GetDeviceCaps(dc, LOGPIXELSX);
        screen.dpiY = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(window, dc);
    }
    return screen;
}

// Gives 0 by 0 without a window, which FitPages treats as nothing to fit into.
SIZE TOVXView::ClientSize() const {
    RECT client{0, 0, 0, 0};
    if (Handle())
        GetClientRect(Handle(), &client);
    return {client.right - client.left, client.bottom - client.top};
}

// The one place that changes the current page, so everything that depends on it is refreshed here.
// Pages count from 0 and -1 means no page; the info box counts from 1, so page 4 of 10 is shown as
// 5, and -1 as 0.
void TOVXView::GotoPage(int page) {
    Dispose(false);
    const int count = document_.Pages().Count();
    // Going to no page also sets the zoom to 1.0 and so leaves fit mode; going to a real page
    // keeps both.
    if (page == -1) {
        currentPage_ = -1;
        ResetView(true);
    } else {
        // Compares the page asked for, before ShownPage adjusts it. Going again to the current
        // page keeps the highlight.
        if (page != currentPage_)
            highlight_ = {0, 0, 0, 0};
        currentPage_ = ShownPage(page, count);
    }
    if (infoBox_) {
        infoBox_->SetPage(Handle(), currentPage_ + 1, count);
        PlaceInfoBox();
    }
    // The buttons and, in fit mode, the vertical bar are computed from currentPage_, so both calls
    // must follow its assignment.
    UpdateButtons();
    UpdateScrollBars();
    Invalidate();
}

// Sets the zoom and a matching origin. With both anchor coordinates given, the origin is worked
// out from the old and new zoom around that point; if either is Centred, the pages are centred in
// the client area. Fit mode ends here, and FitPages has to switch it on again afterwards.
void TOVXView::SetZoom(double zoom, int anchorX, int anchorY) {
    const double old = zoom_;
    // The origin below is computed from the clamped value, not from the one asked for.
    zoom_ = ClampZoom(zoom);
    fitMode_ = false;
    if (anchorX != Centred && anchorY != Centred) {
        const POINT origin = AnchoredOrigin({originX_, originY_}, old, zoom_, anchorX, anchorY);
        originX_ = origin.x;
        originY_ = origin.y;
        UpdateScrollBars();
        return;
    }
    const SIZE area =
        PageAreaPixels(Screen(), printerInfo_.PageWidth(), printerInfo_.PageHeight(), shownPages_, zoom_);
    const POINT origin = CentredOrigin(area, ClientSize(), zoom_);
    originX_ = origin.x;
    originY_ = origin.y;
    UpdateScrollBars();
}

// Chooses the zoom at which the given number of pages fits the client area and keeps fit mode on,
// so that a resize or a new page size fits them again.
void TOVXView::FitPages(int shown) {
    const std::optional<double> zoom =
        FitZoom(Screen(), ClientSize(), printerInfo_.PageWidth(), printerInfo_.PageHeight(), shown);
    if (!zoom)
        return; // no page size or no client area: nothing to fit into, the view stays as it is
    // Must be set before SetZoom, which centres an area of shownPages_ pages.
    shownPages_ = shown;
    SetZoom(*zoom);
    // SetZoom has just cleared the flag and set the vertical bar for the origin. Only after this
    // line can UpdateScrollBars set it for pages.
    fitMode_ = true;
    UpdateScrollBars();
    Invalidate();
}

void TOVXView::ResetView(bool resetZoom) {
    if (resetZoom)
        SetZoom(1.0);
    highlight_ = {0, 0, 0, 0};
}

// Brings the origin back within the limits as well as setting the bars, so callers may move the
// origin freely and call this afterwards. The limits and the origin are updated even without a
// window.
void TOVXView::UpdateScrollBars() {
    const int count = document_.Pages().Count();
    // Measured at zoom 1.0 because ScrollLimits takes the zoom as an argument of its own.
    const SIZE area =
        PageAreaPixels(Screen(), printerInfo_.PageWidth(), printerInfo_.PageHeight(), shownPages_, 1.0);
    limits_ = ScrollLimits(area, ClientSize(), zoom_, count > 0);
    const POINT origin = ClampOrigin({originX_, originY_}, limits_);
    originX_ = origin.x;
    originY_ = origin.y;
    if (!Handle())
        return;
    auto set = [this](int bar, const TOVXScrollBar& settings) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        // SIF_DISABLENOSCROLL greys a bar with nothing to scroll instead of hiding it; a bar that
        // came and went would change the client size the limits are computed from.
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMin = settings.min;
        info.nMax = settings.max;
        info.nPage = settings.page;
        info.nPos = settings.pos;
        SetScrollInfo(Handle(), bar, &info, TRUE);
    };
    set(SB_HORZ, OriginBar(limits_.minX, limits_.maxX, originX_));
    set(SB_VERT, fitMode_ ? PageBar(currentPage_, count) : OriginBar(limits_.minY, limits_.maxY, originY_));
}

// Commands without a button are skipped by the cast, so this may run before the toolbar exists.
// With a single page, previous and next are off and print is on.
void TOVXView::UpdateButtons() {
    const int count = document_.Pages().Count();
    auto enable = [this](int command, bool on) {
        if (auto* button = dynamic_cast<TKIVButton*>(FindObject(ButtonId(command))))
            button->Enable(on);
    };
    enable(cmdPreviousPage, count > 0 && currentPage_ >= 1);
    enable(cmdNextPage, count > 0 && currentPage_ < count - 1);
    enable(cmdPrint, count > 0);
    Invalidate();
}

void TOVXView::PlaceInfoBox() {
    if (!infoBox_)
        return;
    const SIZE client = ClientSize();
    // Keeps 20 pixels from the right and bottom edges: in a client area of 800 by 600, a box of
    // 120 by 30 goes to (660,550).
    infoBox_->SetPosition(client.cx - infoBox_->GetWidth() - 20, client.cy - infoBox_->GetHeight() - 20);
}

void TOVXView::OnResize(int width, int height) {
    if (!Handle())
        return;
    PlaceInfoBox();
    if (fitMode_)
        FitPages(shownPages_);
    // Needed for a zoom set by hand, and when FitPages returns early: the limits depend on the
    // client size, and the origin may now lie outside them.
    UpdateScrollBars();
}

// In fit mode the vertical bar's positions are pages, so its requests turn pages. The horizontal
// bar moves the origin in both modes.
void TOVXView::OnScroll(int bar, int request, int thumb) {
    if (bar == SB_VERT && fitMode_) {
        GotoPage(ScrolledPage(request, thumb, currentPage_, document_.Pages().Count()));
        return;
    }
    if (bar == SB_HORZ)
        originX_ = ScrolledOrigin(request, thumb, originX_, limits_.maxX);
    else
        originY_ = ScrolledOrigin(request, thumb, originY_, limits_.maxY);
    // Clamps the new origin and moves the thumb to it.
    UpdateScrollBars();
    Invalidate();
}

// Follows the vertical bar: pages in fit mode, the origin otherwise.
void TOVXView::OnWheel(int delta) {
    if (fitMode_) {
        if (std::optional<int> page = WheelPage(delta, currentPage_, document_.Pages().Count()))
            GotoPage(*page);
        return;
    }
    originY_ = WheeledOrigin(delta, originY_);
    UpdateScrollBars();
    Invalidate();
}

// The objects on the window see the mouse only while no drag is on. A press that hits none of them
// starts a drag; later calls update its offset, and the release adds the offset to the origin and
// may count as a click that changes the zoom.
void TOVXView::OnMouse(int x, int y, int flags) {
    if (!dragging_) {
        TKIVWindow::OnMouse(x, y, flags);
        if ((flags & KIV_LBUTTONDOWN) && HitTest(x, y) < 0) {
            // With the capture, the release arrives even when the button is let go outside the
            // window.
            SetCapture(Handle());
            SetCursor(LoadCursorA(nullptr, IDC_SIZEALL));
            dragging_ = true;
            dragStartX_ = x;
            dragStartY_ = y;
            dragStartTime_ = PerfCounterMilliseconds();
        }
        return;
    }
    // Measured from the start of the drag, not from the last move, so the origin stays unchanged
    // until the release.
    dragOffsetX_ = DragOffset(x, dragStartX_, zoom_);
    dragOffsetY_ = DragOffset(y, dragStartY_, zoom_);
    if (flags & KIV_LBUTTONUP) {
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        ReleaseCapture();
        originX_ += dragOffsetX_;
        originY_ += dragOffsetY_;
        dragging_ = false;
        // The offset is now part of the origin; left in place it would count twice.
        dragOffsetX_ = dragOffsetY_ = 0;
        // The length of the press and the present zoom decide whether this was a click. Anchored
        // zooms start from the origin just moved, so this has to come after the additions.
        switch (ClickZoom(int64_t(PerfCounterMilliseconds() - dragStartTime_), zoom_)) {
        case TOVXClickZoom::ToOne:
            SetZoom(1.0, x, y);
            break;
        case TOVXClickZoom::ToTwo:
            SetZoom(2.0, x, y);
            break;
        case TOVXClickZoom::Fit:
            FitPages(shownPages_);
            break;
        case TOVXClickZoom::None:
            break;
        }
    }
    UpdateScrollBars();
    Invalidate();
}
