// PdfPageFixture: a printer with one A4 page in a fresh folder and a canvas bound to it, output enabled,
// for the PDF tests that draw on a page.
//
// Contract: header-only. The PDF is written to file ("page.pdf" in folder) only when a test finishes the
// printer; messages collects the canvas's warnings.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/pdf/TPDFOrvexCanvas.h"
#include "app/pdf/TPDFPrinter.h"
#include "core/TKeyTable.h"
#include "tests/support/TempFolder.h"

class PdfPageFixture : public testing::Test {
protected:
    void SetUp() override {
        printer.Create(file.c_str(), TPDFPrinterSetup());
        printer.AddPage();
        canvas.SetPage(printer);
        canvas.EnableOutput();
    }

    TempFolder folder;
    std::string file = folder.File("page.pdf");
    TKeyTable keys;
    TPDFPrinter printer;
    std::ostringstream messages;
    TPDFOrvexCanvas canvas{&keys, nullptr, &messages};
};
