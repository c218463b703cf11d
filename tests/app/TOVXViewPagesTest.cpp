// The preview's pages painted in-process, without a window: what a page shows against the PDF road's
// page, the metafile cache across zooms and layouts, the canvas trace, and what the view does with its
// faults (a metafile that cannot be made, nothing to fit into, commands during a layout).
#include "app/TOVXView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/TOVXInfoBox.h"
#include "app/ui/OrvexResources.h"
#include "canvas/ole/TOleObjectCache.h"
#include "core/BusyScope.h"
#include "core/TStrStream.h"
#include "core/TraceState.h"
#include "platform/WinUser.h"
#include "tests/app/TScriptedProgress.h"
#include "tests/support/DeliveryNote.h"
#include "tests/support/MemoryCanvas.h"
#include "tests/support/PageImages.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

const std::string kDelivery = std::string(ORVEX_EXAMPLES_DIR) + "/delivery.qdf"; // three pages
const std::string kHello = std::string(ORVEX_EXAMPLES_DIR) + "/hello.qdf";       // one page

std::vector<std::string> boxes;
// What the next box's own message loop does while the box is up (a repaint of the view), once.
std::function<void()> whileBoxUp;
int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    boxes.push_back(std::string(caption) + ": " + text);
    if (std::function<void()> meanwhile = std::exchange(whileBoxUp, nullptr))
        meanwhile();
    return IDOK;
}

// The canvas's pixels as a PNG file, through a PPM that ImageMagick converts.
bool SavePng(const MemoryCanvas& canvas, int width, int height, const std::string& png) {
    const std::string ppm = png + ".ppm";
    FILE* f = std::fopen(ppm.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6 %d %d 255\n", width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = canvas.Pixel(x, y);
            const unsigned char rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
            std::fwrite(rgb, 1, 3, f);
        }
    std::fclose(f);
    return RunTool("convert " + ShellQuote(ppm) + " " + ShellQuote(png)).status == 0;
}

// A view measuring for A4 PDF pages (no printer needed) and without a window: it paints where it is
// told, at the origin a window-less view keeps (20, 70) and zoom 1, that is 96 pixels an inch.
class PreviewPages : public testing::Test {
protected:
    void SetUp() override {
        boxes.clear();
        view_.PrinterInfo().UseNativePDF(TPDFPrinterSetup());
        view_.PrinterInfo().SetPaperSize(21000, 29700, 1);
    }
    // Paints the view onto a fresh canvas of the client size of a window-less view's page area.
    void Paint(MemoryCanvas& canvas) { view_.PaintBackground(canvas.dc(), 0, 0, Width, Height); }

    static constexpr int Width = 840, Height = 1220;
    TempFolder dir_;
    ScopedCurrentDir cwd_{dir_.Path()};
    ScopedProcessState state_;
    ScopedExecutionLog log_;
    ScopedMessageBoxHandler boxes_{RecordBox};
    TOVXView view_;
};

TEST_F(PreviewPages, APageShowsWhatThePdfRoadWrites) {
    view_.OpenReport(kDelivery.c_str());
    ASSERT_EQ(view_.Document().Pages().Count(), 3);
    ASSERT_EQ(view_.CurrentPage(), 0);
    view_.GotoPage(1);
    TStr text("");
    TStrStream messages(&text);
    const std::string pdf = dir_.File("delivery.pdf");
    ASSERT_TRUE(view_.PrintPDF(true, pdf.c_str(), TPDFPrinterSetup(), &messages, nullptr)) << text.c_str();

    MemoryCanvas canvas(Width, Height);
    Paint(canvas);
    // The grey background around the white page, which starts at the origin (20, 70).
    EXPECT_EQ(canvas.Pixel(10, 10), RGB(200, 200, 200));
    EXPECT_EQ(canvas.Pixel(30, 80), RGB(255, 255, 255));
    const std::string shown = dir_.File("shown.png"), written = dir_.File("written.png");
    ASSERT_TRUE(SavePng(canvas, Width, Height, shown));
    ASSERT_TRUE(RenderPdfPage(pdf, 2, 96, written));
    // The page's inside (its frame, drawn at its edge, left out), the same size as the PDF's page at 96
    // dpi (794 x 1123).
    const std::string inside = Region(21, 71, 792, 1121), pdfInside = Region(1, 1, 792, 1121);
    const double rmse = BlurredRmse(shown, inside, written, pdfInside);
    EXPECT_GE(rmse, 0);
    EXPECT_LT(rmse, 0.06);
    // Each item's caption, rule, picture and bar code stand where the PDF has them.
    for (const std::string& wrong : DeliveryDisagreements(shown, 20, 70, 0, 70 + 1123, written, 1.0, 4))
        ADD_FAILURE() << wrong;
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PreviewPages, AMetafileIsMadeOncePerLayoutAndPlayedAtEveryZoom) {
    view_.OpenReport(kDelivery.c_str());
    MemoryCanvas canvas(Width, Height);
    Paint(canvas);
    ASSERT_EQ(view_.Metafiles().size(), 1u); // only the shown page
    const HENHMETAFILE first = view_.Metafiles().at(0);
    ASSERT_NE(first, nullptr);
    const COLORREF atTitle = canvas.Pixel(40, 84);

    // Zooming and moving replay it; a second shown page gets its own.
    view_.SetZoom(2.0, 0, 0);
    Paint(canvas);
    view_.FitPages(2); // no window: nothing to fit into, the view stays
    EXPECT_EQ(view_.ShownPages(), 1);
    EXPECT_EQ(view_.Metafiles().at(0), first);
    EXPECT_EQ(GetObjectType(first), OBJ_ENHMETAFILE);

    // A layout drops every metafile; painting makes the page's again.
    ASSERT_NE(view_.Relayout(), -1);
    EXPECT_TRUE(view_.Metafiles().empty());
    EXPECT_EQ(GetObjectType(first), 0u); // deleted
    view_.SetZoom(1.0);
    Paint(canvas);
    ASSERT_EQ(view_.Metafiles().size(), 1u);
    EXPECT_EQ(canvas.Pixel(40, 84), atTitle);

    // So does closing the document without a layout of the view's (the pages are gone).
    ASSERT_TRUE(view_.Document().Close());
    Paint(canvas);
    EXPECT_TRUE(view_.Metafiles().empty());
    EXPECT_EQ(canvas.Pixel(30, 80), RGB(200, 200, 200)); // no page: the background only
}

TEST_F(PreviewPages, AMetafileThatCannotBeMadeIsReportedOnceUntilTheNextLayout) {
    // No paper size: the report is laid out on pages of 0 x 0, too small for a metafile.
    view_.PrinterInfo().SetPaperSize(0, 0, 1);
    view_.OpenReport(kHello.c_str());
    ASSERT_EQ(view_.Document().Pages().Count(), 1);
    MemoryCanvas canvas(Width, Height);
    for (int paint = 0; paint < 3; ++paint)
        Paint(canvas);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "ERROR: Error executing 'CreateEnhMetaFile': ERROR_INVALID_PARAMETER: The parameter is "
              "incorrect.");
    EXPECT_EQ(view_.Metafiles().at(0), nullptr);
    // The next layout may have made the page drawable: it is tried once more.
    ASSERT_NE(view_.Relayout(), -1);
    Paint(canvas);
    Paint(canvas);
    EXPECT_EQ(boxes.size(), 2u);
}

// The error box runs a loop of its own, which may repaint the view while it is up: that paint does not
// try the page again (a second box, and a third from its paint...).
TEST_F(PreviewPages, APaintWhileTheMetafilesErrorIsShownDoesNotTryThePageAgain) {
    view_.PrinterInfo().SetPaperSize(0, 0, 1); // too small for a metafile, as above
    view_.OpenReport(kHello.c_str());
    ASSERT_EQ(view_.Document().Pages().Count(), 1);
    MemoryCanvas canvas(Width, Height);
    whileBoxUp = [&] { Paint(canvas); };
    Paint(canvas);
    whileBoxUp = nullptr;
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(view_.Metafiles().at(0), nullptr);
}

TEST_F(PreviewPages, TheCanvasTraceDescribesTheMetafileAndThePaint) {
    view_.OpenReport(kHello.c_str());
    TTraceCapture trace(CanvasLog);
    MemoryCanvas canvas(Width, Height);
    Paint(canvas);
    const std::string text = trace.Text();
    const char* expected[] = {
        "TOVXView::RemakeMetafile (Page=0) - Using printer DC for printer ''\n"
        "TOVXView::RemakeMetafile DEVMODE=\nDEVMODE: NULL\n",
        "TOVXView::RemakeMetafile SCREENDC=\n",
        "TOVXView::RemakeMetafile METAFILEDC=\n",
        "TOVXView::RemakeMetafile METAFILE RECTANGLE: (0,0) (21000,29700)\n",
        "PLAYBACK STARTED",
        "TOVXView::PaintBackground PlayEnhMetaFile Page=0\n"
        "ViewX=20 ViewY=70 DragOffsetX=0 DragOffsetY=0 Zoom=1 MMORIG=(529,-1852)\nScreenDC=\n",
        "Metafile Area=(529,-1852) (21529,-31552) Width=21000 Height=-29700 W/H=-0.707071\n",
        "Device phyisical Area=(20,70) (814,1193) Width=794 Height=1123 W/H=0.707035\n\n",
    };
    size_t at = 0;
    for (const char* line : expected) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\nin:\n" << text;
        at = found + 1;
    }
}

// The menus and dialogs around the window, as a test sees them: what the view asked, what it answers.
class TRecordedDialogs : public TOVXViewDialogs {
public:
    int OpenMenu(HWND, int, int, TStr* name) override {
        calls.push_back("open menu");
        *name = menuName.c_str();
        return menuAnswer;
    }
    bool OpenDialog(HWND, TStr* name) override {
        calls.push_back("open dialog");
        *name = dialogName.c_str();
        return !dialogName.empty();
    }
    void AddRecentFile(const char* name) override { calls.push_back(std::string("recent ") + name); }
    void DebugMenu(HWND, int, int) override { calls.push_back("debug menu"); }
    void PrintPdfDialog(TOVXView&) override { calls.push_back("pdf dialog"); }

    std::vector<std::string> calls;
    int menuAnswer = 0;
    std::string menuName, dialogName;
};

class PreviewCommands : public PreviewPages {
protected:
    void SetUp() override {
        PreviewPages::SetUp();
        dialogs_ = new TRecordedDialogs();
        view_.SetDialogs(std::unique_ptr<TOVXViewDialogs>(dialogs_));
        progress_ = new TScriptedProgress();
        view_.SetProgressSource(std::unique_ptr<TOVXProgressSource>(progress_));
    }
    void Command(UINT id) { view_.OnCommand(int(id), 0, 0); }

    TRecordedDialogs* dialogs_ = nullptr;
    TScriptedProgress* progress_ = nullptr;
};

TEST_F(PreviewCommands, TheOpenMenuOpensWhatItsItemsChoose) {
    // A recent file (its index 0, with its name), the open dialog, the PDF dialog, nothing.
    dialogs_->menuName = kHello;
    Command(cmdOpenMenu);
    EXPECT_EQ(view_.Document().Files().size(), 1u);
    EXPECT_EQ(view_.Document().Pages().Count(), 1);
    EXPECT_EQ(view_.CurrentPage(), 0);
    dialogs_->menuName.clear();
    dialogs_->menuAnswer = cmdOpenFile;
    dialogs_->dialogName = kDelivery;
    Command(cmdOpenMenu);
    EXPECT_EQ(view_.Document().Pages().Count(), 3);
    dialogs_->menuAnswer = cmdPrintPdf;
    Command(cmdOpenMenu);
    dialogs_->menuAnswer = 0;
    Command(cmdOpenMenu);
    Command(cmdDebugMenu);
    const std::vector<std::string> expected = {
        "open menu", "recent " + kHello, "open menu", "open dialog", "recent " + kDelivery,
        "open menu", "pdf dialog",       "open menu", "debug menu",
    };
    EXPECT_EQ(dialogs_->calls, expected);
}

TEST_F(PreviewCommands, PageAndZoomCommands) {
    view_.OpenReport(kDelivery.c_str());
    Command(cmdNextPage);
    Command(cmdNextPage);
    Command(cmdNextPage); // there is no fourth page
    EXPECT_EQ(view_.CurrentPage(), 2);
    Command(cmdPreviousPage);
    EXPECT_EQ(view_.CurrentPage(), 1);
    Command(cmdFirstPage);
    Command(cmdPreviousPage);
    EXPECT_EQ(view_.CurrentPage(), 0);
    view_.SetZoom(0.3);
    Command(cmdZoomOut);
    EXPECT_DOUBLE_EQ(view_.Zoom(), 0.2);
    Command(cmdZoomOut);
    EXPECT_DOUBLE_EQ(view_.Zoom(), 0.2);
    view_.SetZoom(3.9);
    Command(cmdZoomIn);
    EXPECT_DOUBLE_EQ(view_.Zoom(), 4.0);
    EXPECT_FALSE(view_.FitMode());
}

TEST_F(PreviewCommands, CommandsThatFreeTheDocumentWaitForTheLayoutThatPollsThem) {
    view_.OpenReport(kHello.c_str());
    ASSERT_TRUE(view_.Document().AddFile(kDelivery.c_str()));
    dialogs_->menuName = kHello;
    std::vector<std::string> seen;
    const int before = progress_->polls; // the opening's layout polled too
    progress_->onPoll = [&] {
        if (progress_->polls > before + 1)
            return;
        // Dispatched from the layout's first poll: the open menu, printing, the printer setup and the
        // PDF road are refused; turning pages and zooming go on, and so does closing (as the close box
        // does: a view without a window has nothing to close, so nothing waits).
        Command(cmdOpenMenu);
        Command(cmdPrint);
        Command(cmdPrinterSetup);
        Command(cmdZoomIn);
        Command(cmdClose);
        seen.push_back("queued " + std::to_string(BusyQueued()));
        seen.push_back("files " + std::to_string(view_.Document().Files().size()));
    };
    ASSERT_NE(view_.Relayout(), -1);
    EXPECT_GT(progress_->polls, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"queued 0", "files 2"}));
    EXPECT_TRUE(dialogs_->calls.empty());
    EXPECT_EQ(view_.Document().Pages().Count(), 4); // hello and delivery, both laid out
    EXPECT_DOUBLE_EQ(view_.Zoom(), 1.2);
    EXPECT_EQ(BusyQueued(), 0u);
    EXPECT_TRUE(boxes.empty()) << boxes[0]; // no printer-setup or print dialog was attempted
}

} // namespace
