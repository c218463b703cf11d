// The preview window on a display of the test's own (Xvfb), through the GTK backend: what a person sees,
// read back with ImageMagick's import and compared with poppler's render of the PDF road; input sent
// with xdotool.
#include "app/TOVXView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/TOVXInfoBox.h"
#include "app/ui/OrvexResources.h"
#include "app/ui/TKIVBitmapped.h"
#include "app/ui/TKIVButton.h"
#include "app/ui/TKIVStrings.h"
#include "app/ui/TKIVWindowBase.h"
#include "core/TStrStream.h"
#include "platform/WinSpool.h"
#include "platform/WinUser.h"
#include "tests/support/DeliveryNote.h"
#include "tests/support/ImageMagick.h"
#include "tests/support/PageImages.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowTestDisplay.h"

namespace {

const std::string kDelivery = std::string(ORVEX_EXAMPLES_DIR) + "/delivery.qdf"; // three pages

std::vector<std::string> boxes;
int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    boxes.push_back(std::string(caption) + ": " + text);
    return IDOK;
}

// The preview window of a view measuring for A4 PDF pages (no printer needed), 1200 x 960, shown, its
// boxes recorded, the toolkit's class, resources and images ready; all of it undone at the end.
class PreviewWindow : public testing::Test {
protected:
    void SetUp() override {
        display_ = TestDisplay(); // 1280 x 1024
        ASSERT_NE(display_, nullptr) << TestDisplayError();
        boxes.clear();
        ASSERT_TRUE(RegisterOrvexResources());
        TKIVWindowBase::RegisterClass(nullptr, resProgramIcon, resProgramSmallIcon);
        TKIVBitmapped::Initialize();
        view_ = std::make_unique<TOVXView>();
        view_->PrinterInfo().UseNativePDF(TPDFPrinterSetup());
        view_->PrinterInfo().SetPaperSize(21000, 29700, 1);
        view_->Create(0, "Orvex 2.0.0.49-x32", WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL, 0, 0, 1200, 960,
                      nullptr, nullptr);
        ASSERT_NE(view_->Handle(), nullptr);
        ShowWindow(view_->Handle(), SW_SHOW);
        ASSERT_TRUE(Shown());
    }
    void TearDown() override {
        view_.reset();
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) // the quit message of the closed window
            ;
        TKIVBitmapped::FreeAll();
        TKIVWindowBase::UnregisterClass();
        TKIVStrings::Clear();
        RegisterResources(nullptr);
    }

    HWND Window() const { return view_->Handle(); }
    // Pumps until the window shows what it painted last.
    bool Shown() {
        return PumpUntil([this] { return WindowShowsItsPaint(Window()); });
    }
    std::string Screenshot(const char* name) {
        FlushDisplay();
        const std::string file = dir_.File(name);
        EXPECT_TRUE(display_->Capture(WindowX11Id(Window()), file));
        return file;
    }
    // Sends keys or clicks with xdotool to the window and pumps until the view has them.
    void Xdotool(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"windowfocus", "--sync", std::to_string(WindowX11Id(Window()))};
        all.insert(all.end(), args.begin(), args.end());
        ASSERT_TRUE(display_->Xdotool(all));
    }
    void Click(int x, int y) {
        char window[32];
        std::snprintf(window, sizeof window, "%lu", WindowX11Id(Window()));
        ASSERT_TRUE(display_->Xdotool(
            {"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"}));
    }
    void ClickButton(UINT command) {
        const TKIVObject* button = view_->FindObject(int32_t(command) - cmdFirstPage);
        ASSERT_NE(button, nullptr);
        Click(button->GetX() + button->GetWidth() / 2, button->GetY() + button->GetHeight() / 2);
    }
    // The shown page against the PDF road's page rendered at the zoom's resolution, where the client
    // area shows it: the picture as a whole (blurred, within a small difference), and every item's parts
    // where the PDF has them.
    void ExpectPageShown(const std::string& shot, const std::string& pdf, int page) {
        const RECT& r = view_->Highlight();
        const std::string rendered = dir_.File("pdf-page" + std::to_string(page) + ".png");
        ASSERT_TRUE(RenderPdfPage(pdf, page, 96 * view_->Zoom(), rendered));
        RECT client{};
        GetClientRect(Window(), &client);
        // What the toolbar and the page-number box leave of the page, inside its frame, less a pixel that
        // either side may round differently.
        const int visibleTop = view_->Toolbar().TotalHeight();
        const int visibleBottom = std::min<int>(client.bottom, view_->InfoBox()->GetY());
        const int left = std::max<int>(r.left + 1, 0), top = std::max<int>(r.top + 1, visibleTop);
        const int right = std::min<int>(r.right - 2, client.right),
                  bottom = std::min<int>(r.bottom - 2, visibleBottom);
        const double difference = BlurredRmse(shot, Region(left, top, right - left, bottom - top), rendered,
                                              Region(left - r.left, top - r.top, right - left, bottom - top));
        EXPECT_GE(difference, 0) << "page " << page << ": the regions could not be compared";
        EXPECT_LT(difference, 0.07) << "page " << page << " at zoom " << view_->Zoom();
        const int items = page < 3 ? 4 : 2;
        for (const std::string& wrong : DeliveryDisagreements(shot, r.left, r.top, visibleTop, visibleBottom,
                                                              rendered, view_->Zoom(), items))
            ADD_FAILURE() << "page " << page << " at zoom " << view_->Zoom() << ": " << wrong;
    }
    std::string WritePdf() {
        TStr text("");
        TStrStream messages(&text);
        const std::string pdf = dir_.File("delivery.pdf");
        EXPECT_TRUE(view_->PrintPDF(true, pdf.c_str(), TPDFPrinterSetup(), &messages, nullptr))
            << text.c_str();
        return pdf;
    }

    TempFolder dir_;
    ScopedCurrentDir cwd_{dir_.Path()};
    ScopedProcessState state_;
    ScopedExecutionLog log_;
    ScopedMessageBoxHandler boxes_{RecordBox};
    XvfbDisplay* display_ = nullptr;
    std::unique_ptr<TOVXView> view_;
};

TEST_F(PreviewWindow, AtStartTheToolbarAndTheBoxStandOnGrey) {
    EXPECT_EQ(view_->CurrentPage(), -1);
    const std::string shot = Screenshot("start.png");
    MagickPixels pixels;
    ASSERT_TRUE(MagickRgba(shot, &pixels));
    // The background, away from the toolbar and the box.
    const uint8_t* p = pixels.At(600, 500);
    EXPECT_EQ(p[0], 200);
    EXPECT_EQ(p[1], 200);
    EXPECT_EQ(p[2], 200);
    // Twelve buttons; previous, next and print greyed without pages; the box shows dashes.
    EXPECT_EQ(view_->ObjectCount(), 13);
    for (UINT command : {cmdPreviousPage, cmdNextPage, cmdPrint})
        EXPECT_EQ(
            static_cast<const TKIVButton*>(view_->FindObject(int32_t(command) - cmdFirstPage))->GetState(),
            TKIVButton::Disabled);
    ASSERT_NE(view_->InfoBox(), nullptr);
    EXPECT_STREQ(view_->InfoBox()->Text().c_str(), "Pagina -/-");
    // The screen the metafiles are recorded for is the display's (1280 x 1024), text at 96 dpi.
    for (HDC screen : {GetDC(nullptr), CreateDCA("DISPLAY", nullptr, nullptr, nullptr)}) {
        EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1280);
        EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 1024);
        EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
        if (!ReleaseDC(nullptr, screen))
            DeleteDC(screen);
    }
    // The first button at x = 12, the printer setup button after it and a group gap.
    EXPECT_EQ(view_->FindObject(1)->GetX(), 12);
    EXPECT_EQ(view_->FindObject(6)->GetX(), 12 + 48 + 26);
}

TEST_F(PreviewWindow, ShowsTheRecordedPageThePdfRoadWrites) {
    view_->OpenReport(kDelivery.c_str());
    ASSERT_EQ(view_->Document().Pages().Count(), 3);
    view_->ResetView(true); // 100%: 96 pixels an inch
    view_->Invalidate();
    ASSERT_TRUE(Shown());
    const std::string pdf = WritePdf();
    ExpectPageShown(Screenshot("page1.png"), pdf, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PreviewWindow, PageDownAndTheNextButtonTurnThePage) {
    view_->OpenReport(kDelivery.c_str());
    ASSERT_TRUE(Shown());
    const std::string pdf = WritePdf();
    ASSERT_TRUE(view_->FitMode());
    EXPECT_STREQ(view_->InfoBox()->Text().c_str(), "Pagina 1/3");
    const std::string first = Screenshot("first.png");
    ExpectPageShown(first, pdf, 1);

    Xdotool({"key", "Next"});
    ASSERT_TRUE(PumpUntil([this] { return view_->CurrentPage() == 1; }));
    ASSERT_TRUE(Shown());
    EXPECT_STREQ(view_->InfoBox()->Text().c_str(), "Pagina 2/3");
    const std::string second = Screenshot("second.png");
    ExpectPageShown(second, pdf, 2);
    // The box's text changed on the screen too.
    const TOVXInfoBox& box = *view_->InfoBox();
    const std::string boxRegion = Region(box.GetX(), box.GetY(), box.GetWidth(), box.GetHeight());
    EXPECT_GT(BlurredRmse(first, boxRegion, second, boxRegion), 0.01);

    ClickButton(cmdNextPage);
    ASSERT_TRUE(PumpUntil([this] { return view_->CurrentPage() == 2; }));
    ASSERT_TRUE(Shown());
    ExpectPageShown(Screenshot("third.png"), pdf, 3);
    // The last page: next is greyed, another Page Down does nothing; the keypad's Home goes to the first.
    EXPECT_EQ(static_cast<const TKIVButton*>(view_->FindObject(8))->GetState(), TKIVButton::Disabled);
    Xdotool({"key", "KP_Next", "key", "KP_Home"});
    ASSERT_TRUE(PumpUntil([this] { return view_->CurrentPage() == 0; }));
    Xdotool({"key", "End"});
    ASSERT_TRUE(PumpUntil([this] { return view_->CurrentPage() == 2; }));
}

TEST_F(PreviewWindow, ZoomInAndOut) {
    view_->OpenReport(kDelivery.c_str());
    view_->ResetView(true);
    view_->Invalidate();
    ASSERT_TRUE(Shown());
    const std::string pdf = WritePdf();
    const RECT before = view_->Highlight();
    ClickButton(cmdZoomIn);
    ASSERT_TRUE(PumpUntil([this] { return std::fabs(view_->Zoom() - 1.2) < 1e-9; }));
    ASSERT_TRUE(Shown());
    const RECT in = view_->Highlight();
    EXPECT_NEAR(double(in.right - in.left) / (before.right - before.left), 1.2, 0.01);
    ExpectPageShown(Screenshot("in.png"), pdf, 1);
    ClickButton(cmdZoomOut);
    ClickButton(cmdZoomOut);
    ASSERT_TRUE(PumpUntil([this] { return std::fabs(view_->Zoom() - 0.8) < 1e-9; }));
    ASSERT_TRUE(Shown());
    const RECT out = view_->Highlight();
    EXPECT_NEAR(double(out.right - out.left) / (before.right - before.left), 0.8, 0.01);
    ExpectPageShown(Screenshot("out.png"), pdf, 1);
}

TEST_F(PreviewWindow, TwoPagesSideBySide) {
    view_->OpenReport(kDelivery.c_str());
    ASSERT_TRUE(Shown());
    const std::string pdf = WritePdf();
    ClickButton(cmdTwoPages);
    ASSERT_TRUE(PumpUntil([this] { return view_->ShownPages() == 2; }));
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(view_->FitMode());
    const std::string shot = Screenshot("two.png");
    // The last page drawn is the second one: the same as the PDF's page 2, 10 mm right of the first.
    ExpectPageShown(shot, pdf, 2);
    const RECT second = view_->Highlight();
    MagickPixels pixels;
    ASSERT_TRUE(MagickRgba(shot, &pixels));
    const int gap = int(std::lround(1000 * 96 / 2540.0 * view_->Zoom()));
    const uint8_t* between = pixels.At(second.left - gap / 2, (second.top + second.bottom) / 2);
    EXPECT_EQ(between[0], 200); // the grey between the pages
    const uint8_t* firstPage = pixels.At(second.left - gap - 5, second.bottom - 5);
    EXPECT_EQ(firstPage[0], 255); // the first page's white, at its bottom-right corner
    // On the last page of an odd count only that page shows.
    view_->GotoPage(2);
    ASSERT_TRUE(Shown());
    MagickPixels last;
    ASSERT_TRUE(MagickRgba(Screenshot("last.png"), &last));
    EXPECT_EQ(last.At(second.left + 5, second.top + 5)[0], 200);
}

TEST_F(PreviewWindow, AReportThatFailsToLoadShowsItsErrorAndAnEmptyWindow) {
    view_->OpenReport(dir_.File("missing.qdf").c_str());
    ASSERT_TRUE(Shown());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("ERROR: FILE ERROR"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("missing.qdf"), std::string::npos) << boxes[0];
    EXPECT_EQ(view_->Document().Pages().Count(), 0);
    MagickPixels pixels;
    ASSERT_TRUE(MagickRgba(Screenshot("empty.png"), &pixels));
    for (int y = 100; y < 900; y += 50)
        for (int x = 20; x < 1100; x += 50)
            ASSERT_EQ(pixels.At(x, y)[0], 200) << x << "," << y;
    EXPECT_STREQ(view_->InfoBox()->Text().c_str(), "Pagina 1/-");
}

} // namespace
