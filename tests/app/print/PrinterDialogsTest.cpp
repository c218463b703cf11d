// The printer dialogs of the printer information over a scheduler of the test's own, the user played by
// a backend that answers the dialogs: the printer and paper the page-setup dialog hands back, the page
// ranges, copies and Apply of the print dialog, and what happens without a display.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/print/TKIVPrinterInfo.h"
#include "platform/CommDlgPrint.h"
#include "platform/WindowBackend.h"
#include "tests/support/CupsServerScope.h"
#include "tests/support/RecordedBoxes.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedState.h"
#include "tests/support/SuiteCupsScheduler.h"

namespace {

constexpr const char* First = "orvex-first"; // the default printer
constexpr const char* Second = "orvex-second";

// Answers the dialogs as the test's user does: `choose` changes what the dialog showed and says how it
// was left; `shown` keeps what it showed.
class AnsweringBackend : public WindowBackend {
public:
    AnsweringBackend() : previous_(SetWindowBackend(this)) {}
    ~AnsweringBackend() override { SetWindowBackend(previous_); }
    const char* Name() const override { return "answering"; }
    PrintDialogAnswer PageSetupDialog(HWND, PrintDialogSettings* settings) override {
        return Answer(settings);
    }
    PrintDialogAnswer PrintDialog(HWND, PrintDialogSettings* settings) override { return Answer(settings); }

    std::function<PrintDialogAnswer(PrintDialogSettings&)> choose;
    std::vector<PrintDialogSettings> shown;

private:
    PrintDialogAnswer Answer(PrintDialogSettings* settings) {
        shown.push_back(*settings);
        return choose ? choose(*settings) : PrintDialogAnswer::Cancel;
    }
    WindowBackend* previous_;
};

std::string DeviceName(const DEVMODEA* dm) {
    return dm ? std::string(reinterpret_cast<const char*>(dm->dmDeviceName)) : "(none)";
}

class PrinterDialogs : public testing::Test {
protected:
    static void SetUpTestSuite() { SuiteCupsScheduler::Start({First, Second}); }
    static void TearDownTestSuite() { SuiteCupsScheduler::Stop(); }
    void SetUp() override {
        ASSERT_TRUE(SuiteCupsScheduler::IsUp()) << SuiteCupsScheduler::Error();
        server_ = std::make_unique<CupsServerScope>(SuiteCupsScheduler::Get().Server());
        info_.SelectPrinterDialog(nullptr, true); // the default printer, without a dialog
        ASSERT_STREQ(info_.PrinterName().c_str(), First);
    }
    void TearDown() override { server_.reset(); }

    // The print dialog for `pages` pages, the current one `current`; the ranges it gave and the context.
    HDC Print(int& pages, int current, TKIVPageRanges& ranges) {
        return info_.PrintDialog(nullptr, pages, current, ranges);
    }

    std::unique_ptr<CupsServerScope> server_;
    ScopedExecutionLog log_;
    ScopedBoxRecording boxes_;
    TKIVPrinterInfo info_;
};

TEST_F(PrinterDialogs, WithoutADisplayTheyReportItAndSelectNothing) {
    info_.SelectPrinterDialog(nullptr, false);
    int pages = 3;
    TKIVPageRanges ranges;
    EXPECT_EQ(Print(pages, 0, ranges), nullptr);
    EXPECT_EQ(pages, -1);
    EXPECT_STREQ(info_.PrinterName().c_str(), First);
    ASSERT_EQ(boxes_.Boxes().size(), 2u);
    EXPECT_EQ(boxes_.Boxes()[0],
              "ERROR: Error executing 'PageSetupDlg': no dialog can be shown without the preview window");
    EXPECT_EQ(boxes_.Boxes()[1].rfind("ERROR: Error starting print job: no printer was named", 0), 0u);
}

TEST_F(PrinterDialogs, PageSetupHandsBackThePrinterAndThePaperChosen) {
    AnsweringBackend backend;
    backend.choose = [](PrintDialogSettings& s) {
        s.printer = Second;
        s.paperWidth = 1480; // A5, tenths of a millimetre
        s.paperLength = 2100;
        s.landscape = true;
        return PrintDialogAnswer::Print;
    };
    info_.SelectPrinterDialog(nullptr, false);
    ASSERT_EQ(backend.shown.size(), 1u);
    EXPECT_EQ(backend.shown[0].printer, First); // the dialog opens on the printer held
    EXPECT_GT(backend.shown[0].paperWidth, 0);
    EXPECT_STREQ(info_.PrinterName().c_str(), Second);
    const DEVMODEA* dm = info_.Devmode().Devmode();
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(DeviceName(dm), Second);
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_A5);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(info_.PageWidth(), 21000); // laid out for the sheet as it lies
    EXPECT_EQ(info_.PageHeight(), 14800);
    EXPECT_TRUE(boxes_.Boxes().empty());

    // Cancel keeps it all.
    backend.choose = [](PrintDialogSettings& s) {
        s.printer = First;
        return PrintDialogAnswer::Cancel;
    };
    info_.SelectPrinterDialog(nullptr, false);
    EXPECT_STREQ(info_.PrinterName().c_str(), Second);
    EXPECT_EQ(info_.PageWidth(), 21000);
    EXPECT_EQ(backend.shown.back().printer, Second);
    EXPECT_EQ(backend.shown.back().paperWidth, 1480);
    EXPECT_TRUE(backend.shown.back().landscape);
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(PrinterDialogs, PrintGivesTheChosenPagesAsZeroBasedRangesWithAnExclusiveEnd) {
    AnsweringBackend backend;
    struct Case {
        const char* what;
        PrintDialogPages pages;
        std::vector<std::pair<int, int>> chosen; // 1-based, inclusive, as typed
        std::vector<std::pair<int, int>> ranges; // what the print road gets
    } cases[] = {
        {"all", PrintDialogPages::All, {}, {{0, 5}}},
        {"pages 3 to 5", PrintDialogPages::Ranges, {{3, 5}}, {{2, 5}}},
        {"two ranges, one backwards", PrintDialogPages::Ranges, {{1, 1}, {4, 2}}, {{0, 1}, {1, 4}}},
        {"past the last page", PrintDialogPages::Ranges, {{4, 9}}, {{3, 5}}},
        {"the current page", PrintDialogPages::Current, {}, {{2, 3}}},
    };
    for (const Case& c : cases) {
        backend.choose = [&c](PrintDialogSettings& s) {
            s.pages = c.pages;
            s.ranges = c.chosen;
            return PrintDialogAnswer::Print;
        };
        int pages = 5;
        TKIVPageRanges ranges;
        HDC dc = Print(pages, 2, ranges);
        ASSERT_NE(dc, nullptr) << c.what;
        DeleteDC(dc);
        std::vector<std::pair<int, int>> got;
        for (const TKIVPageRange& r : ranges)
            got.emplace_back(r.first, r.end);
        EXPECT_EQ(got, c.ranges) << c.what;
        EXPECT_EQ(pages, 5) << c.what;
    }
    // What the dialog was asked to show: pages 1 to 5, the current page allowed, the held printer.
    const PrintDialogSettings& shown = backend.shown.front();
    EXPECT_EQ(shown.minPage, 1);
    EXPECT_EQ(shown.maxPage, 5);
    EXPECT_TRUE(shown.currentPageAllowed);
    EXPECT_EQ(shown.printer, First);
    EXPECT_EQ(shown.copies, 1);
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(PrinterDialogs, PrintKeepsThePrinterAndCopiesChosenAndApplyPrintsNothing) {
    AnsweringBackend backend;
    backend.choose = [](PrintDialogSettings& s) {
        s.printer = Second;
        s.copies = 2;
        s.collate = true;
        return PrintDialogAnswer::Apply;
    };
    int pages = 4;
    TKIVPageRanges ranges;
    EXPECT_EQ(Print(pages, 0, ranges), nullptr);
    EXPECT_EQ(pages, -1);
    EXPECT_STREQ(info_.PrinterName().c_str(), Second);
    const DEVMODEA* dm = info_.Devmode().Devmode();
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->dmCopies, 2);
    EXPECT_EQ(dm->dmCollate, DMCOLLATE_TRUE);

    // The next dialog opens on what was applied; Cancel gives no context and keeps the settings.
    backend.choose = [](PrintDialogSettings&) { return PrintDialogAnswer::Cancel; };
    pages = 4;
    EXPECT_EQ(Print(pages, 0, ranges), nullptr);
    EXPECT_EQ(backend.shown.back().printer, Second);
    EXPECT_EQ(backend.shown.back().copies, 2);
    EXPECT_STREQ(info_.PrinterName().c_str(), Second);
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(PrinterDialogs, TheDialogStructuresFollowTheWindowsRules) {
    AnsweringBackend backend;
    backend.choose = [](PrintDialogSettings& s) {
        s.printer = First;
        s.paperWidth = 2100;
        s.paperLength = 2970;
        s.landscape = false;
        s.pages = PrintDialogPages::Ranges;
        s.ranges.assign(12, {1, 2}); // more than the caller has room for
        return PrintDialogAnswer::Print;
    };
    PAGESETUPDLGA setup{};
    setup.lStructSize = sizeof setup;
    setup.Flags = PSD_INTHOUSANDTHSOFINCHES;
    ASSERT_TRUE(PageSetupDlgA(&setup));
    EXPECT_EQ(setup.ptPaperSize.x, 8268); // 210 mm
    EXPECT_EQ(setup.ptPaperSize.y, 11693);
    ASSERT_NE(setup.hDevMode, nullptr);
    ASSERT_NE(setup.hDevNames, nullptr);
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(setup.hDevNames));
    const char* base = reinterpret_cast<const char*>(names);
    EXPECT_STREQ(base + names->wDriverOffset, "winspool");
    EXPECT_STREQ(base + names->wDeviceOffset, First);
    EXPECT_STREQ(base + names->wOutputOffset, "");
    GlobalUnlock(setup.hDevNames);

    // The DEVMODE block given is filled in place; the ranges stop at the room given.
    PRINTPAGERANGE ranges[3] = {};
    PRINTDLGEXA print{};
    print.lStructSize = sizeof print;
    print.hDevMode = setup.hDevMode;
    print.hDevNames = setup.hDevNames; // replaced: the one given is freed
    print.nMaxPageRanges = 3;
    print.lpPageRanges = ranges;
    print.nMinPage = 1;
    print.nMaxPage = 9;
    print.nCopies = 3;
    ASSERT_EQ(PrintDlgExA(&print), S_OK);
    EXPECT_EQ(print.dwResultAction, PD_RESULT_PRINT);
    EXPECT_EQ(print.hDevMode, setup.hDevMode);
    EXPECT_EQ(print.nPageRanges, 3u);
    EXPECT_NE(print.Flags & PD_PAGENUMS, 0u);
    EXPECT_EQ(print.nCopies, 3u);  // without PD_USEDEVMODECOPIESANDCOLLATE the copies come back here
    EXPECT_EQ(print.hDC, nullptr); // no PD_RETURNDC
    EXPECT_NE(print.hDevNames, setup.hDevNames);
    EXPECT_EQ(GlobalSize(setup.hDevNames), 0u); // freed by PrintDlgExA: a stale handle
    EXPECT_NE(GlobalFree(setup.hDevNames), nullptr);
    EXPECT_EQ(GlobalFree(print.hDevMode), nullptr);
    EXPECT_EQ(GlobalFree(print.hDevNames), nullptr);

    PRINTDLGEXA bad{};
    bad.lStructSize = 12;
    EXPECT_EQ(PrintDlgExA(&bad), E_INVALIDARG);
    PAGESETUPDLGA badSetup{};
    EXPECT_FALSE(PageSetupDlgA(&badSetup));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

TEST(PrinterDialogsWithoutAScheduler, NoDefaultPrinterLeavesTheSizeAsItWas) {
    ScopedEnv server("CUPS_SERVER", "127.0.0.1:1"); // nobody listens
    cupsSetServer(nullptr);
    ScopedExecutionLog log;
    ScopedBoxRecording boxes;
    TKIVPrinterInfo info;
    info.SelectPrinterDialog(nullptr, true);
    EXPECT_EQ(info.PageWidth(), 0);
    EXPECT_EQ(info.Devmode().Devmode(), nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
    PAGESETUPDLGA setup{};
    setup.lStructSize = sizeof setup;
    setup.Flags = PSD_RETURNDEFAULT;
    EXPECT_FALSE(PageSetupDlgA(&setup));
    EXPECT_EQ(CommDlgExtendedError(), PDERR_NODEFAULTPRN);
    cupsSetServer(nullptr);
}

} // namespace
