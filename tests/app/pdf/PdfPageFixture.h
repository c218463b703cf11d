// PdfTestPage: a printer with one page and a canvas bound to it, output enabled; PdfPageFixture: one
// A4 PdfTestPage in a fresh folder, for the PDF tests that draw on a page.
//
// Contract: header-only. The PDF is written to its file only when a test finishes the printer (the
// fixture's is "page.pdf" in folder); the fixture's messages collects the canvas's warnings. A test
// that needs a fresh page per case makes a PdfTestPage inside its loop.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/pdf/TPDFOrvexCanvas.h"
#include "app/pdf/TPDFPrinter.h"
#include "core/TKeyTable.h"
#include "tests/support/TempFolder.h"

struct PdfTestPage {
    explicit PdfTestPage(const std::string& file, const TPDFPrinterSetup& setup = TPDFPrinterSetup(),
                         std::ostream* messages = nullptr)
        : canvas(&keys, nullptr, messages) {
        printer.Create(file.c_str(), setup);
        printer.AddPage();
        canvas.SetPage(printer);
        canvas.EnableOutput();
    }

    TKeyTable keys;
    TPDFPrinter printer;
    TPDFOrvexCanvas canvas;
};

class PdfPageFixture : public testing::Test {
protected:
    TempFolder folder;
    std::string file = folder.File("page.pdf");
    std::ostringstream messages;
    PdfTestPage page{file, TPDFPrinterSetup(), &messages};
    TKeyTable& keys = page.keys;
    TPDFPrinter& printer = page.printer;
    TPDFOrvexCanvas& canvas = page.canvas;
};
