// The PDF dialog on the screen, filled by typing and clicking with xdotool: the setup and the file name
// it hands back, the sizes a standard paper shows, and the message of numbers that are not numbers.
#include "app/pdf/TPDFDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "app/ui/GetWindowTextStr.h"
#include "tests/app/window/AppWindowTestSupport.h"
#include "tests/support/RecordedBoxes.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr UINT_PTR ScriptTimer = 1, GiveUpTimer = 2;

// The dialog with the test's hands: once it shows what it painted, the script runs; what its controls
// showed when Accept or Print PDF was pressed is kept.
class ScriptedPdfDialog : public TPDFDialog {
public:
    ScriptedPdfDialog(const TPDFPrinterSetup& setup, const XvfbDisplay& display,
                      std::function<XdotoolScript(HWND)> script)
        : TPDFDialog(setup, true), display_(display), script_(std::move(script)) {}

    void OnInit() override {
        TPDFDialog::OnInit();
        SetTimer(Handle(), ScriptTimer, 20, nullptr);
        SetTimer(Handle(), GiveUpTimer, 30000, nullptr); // a script gone wrong fails, never hangs
    }
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER) {
            if (wParam == GiveUpTimer) {
                EndDialog(window, -2);
            } else if (WindowShowsItsPaint(window)) {
                KillTimer(window, ScriptTimer);
                PlayInBackground(display_, script_(window));
            }
            return TRUE;
        }
        if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == Accept))
            for (int id : {ctlPdfPrintWidth, ctlPdfPrintHeight, ctlPdfPrintOleDpi, ctlPdfPrintOutput})
                shown[id] = GetWindowTextStr(GetDlgItem(window, id)).c_str();
        return TPDFDialog::WndProc(window, message, wParam, lParam);
    }

    std::map<int, std::string> shown;

private:
    const XvfbDisplay& display_;
    std::function<XdotoolScript(HWND)> script_;
};

// Replaces what an edit holds by the text typed.
XdotoolScript TypeInto(HWND dialog, int id, const std::string& text) {
    return {ClickOn(dialog, id), {"key", "ctrl+a"}, {"type", "--delay", "15", text}};
}

XdotoolScript Join(std::initializer_list<XdotoolScript> parts) {
    XdotoolScript all;
    for (const XdotoolScript& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class PdfDialogWindow : public AppWindowTest {
protected:
    TempFolder dir_;
};

TEST_F(PdfDialogWindow, TypedSizesResolutionAndNameBecomeTheSetupAndTheFile) {
    TPDFPrinterSetup custom;
    custom.PageWidth = 20000; // opens on CUSTOM, 200 x 250 mm
    custom.PageHeight = 25000;
    const std::string name = dir_.File("typed");
    ScriptedPdfDialog dialog(custom, *display_, [&](HWND d) {
        return Join({TypeInto(d, ctlPdfPrintWidth, "123,5"),
                     TypeInto(d, ctlPdfPrintHeight, "99.125"),
                     TypeInto(d, ctlPdfPrintOleDpi, "300"),
                     TypeInto(d, ctlPdfPrintOutput, name),
                     {ClickOn(d, IDOK)}});
    });
    dialog.SetOutput("first.pdf");
    EXPECT_EQ(dialog.Execute(nullptr), IDOK);
    EXPECT_EQ(dialog.Setup().PageWidth, 12350);
    EXPECT_EQ(dialog.Setup().PageHeight, 9913); // the third decimal rounds
    EXPECT_EQ(dialog.Setup().HIDPIforOle, 30000);
    EXPECT_EQ(dialog.Setup().PageSize, 3);
    EXPECT_EQ(dialog.Output().c_str(), name + ".pdf");
    EXPECT_EQ(dialog.shown[ctlPdfPrintWidth], "123,5");
}

TEST_F(PdfDialogWindow, AStandardPaperShowsItsSizeTurnedByTheOrientation) {
    TPDFPrinterSetup a5;
    a5.PageSize = 4;
    ScriptedPdfDialog dialog(a5, *display_, [](HWND d) {
        return XdotoolScript{ClickOn(d, ctlPdfPrintLandscape), ClickOn(d, TPDFDialog::Accept)};
    });
    dialog.SetOutput("r.pdf");
    EXPECT_EQ(dialog.Execute(nullptr), TPDFDialog::Accept);
    EXPECT_EQ(dialog.shown[ctlPdfPrintWidth], "210");
    EXPECT_EQ(dialog.shown[ctlPdfPrintHeight], "148");
    EXPECT_EQ(dialog.Setup().PageOrientation, 1);
    EXPECT_EQ(dialog.Setup().PageSize, 4);
    EXPECT_EQ(dialog.Setup().PageWidth, -1);
}

TEST_F(PdfDialogWindow, NumbersThatAreNoNumbersKeepItOpenWithTheirMessage) {
    ScopedBoxRecording boxes; // the boxes are recorded (and answered) instead of shown
    TPDFPrinterSetup custom;
    custom.PageWidth = 20000;
    custom.PageHeight = 25000;
    ScriptedPdfDialog dialog(custom, *display_, [](HWND d) {
        return Join({TypeInto(d, ctlPdfPrintWidth, "12a"),
                     TypeInto(d, ctlPdfPrintOleDpi, "many"),
                     {ClickOn(d, TPDFDialog::Accept)},
                     {ClickOn(d, IDCANCEL)}});
    });
    dialog.SetOutput("r.pdf");
    EXPECT_EQ(dialog.Execute(nullptr), IDCANCEL);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0], "Error: Invalid width format\nInvalid OLE DPI format\n");
}

} // namespace
