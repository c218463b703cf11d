// TPDFPrinter: one PDF document being written, page by page, and what its pages share.
//
// Contract:
// - Owned by its creator; not copyable. Call order: Create, then AddPage any number of times (each page
//   is then bound to a fresh TPDFOrvexCanvas with SetPage and played onto it), then Finish. The measuring
//   printer of native-PDF layout is created with an empty name and one page and finished cancelled.
// - Create refuses a setup whose custom size no PDF page can have and throws TPDFException; so do libharu
//   failures anywhere (through the trace layer). The destructor frees a document still held, unsaved.
// - A page is closed (its text object ended, every graphics state it saved restored) when the next one is
//   added and before the document is saved or freed, so that a layout stopped halfway leaves nothing.
// - Finish saves unless cancelled, whole or not at all (core/TAtomicFile.h): the target name is taken as
//   given (separators aside: no case-insensitive match), a link is written through to its file and a
//   device is written in place; a failed save, a full disk included, leaves no file under the target
//   name (and an existing file there untouched) and throws TPDFException, and only a saved file is
//   reported as generated. The document is freed in every case. While PdfLog is closed libharu saves
//   straight into the file through a stream of ours, in pieces; with the trace on it saves into its
//   memory stream, which is then read out, every call traced. The bytes are the same.
// - The screen device context is taken at construction and released at destruction; the RTF texts are
//   read once per printer, measured with GDI formats on it.
#pragma once

#include <hpdf.h>

#include <iosfwd>
#include <string>

#include "app/pdf/TPDFEmbeddedFont.h"
#include "app/pdf/TPDFImageCache.h"
#include "app/pdf/TPDFPrinterSetup.h"
#include "canvas/TFontCache.h"
#include "canvas/text/TR2DTTextCache.h"
#include "core/TStr.h"
#include "platform/WinGdi.h"

class TAtomicFile;

class TPDFPrinter {
public:
    TPDFPrinter();
    ~TPDFPrinter();
    TPDFPrinter(const TPDFPrinter&) = delete;
    TPDFPrinter& operator=(const TPDFPrinter&) = delete;

    void Create(const char* fileName, const TPDFPrinterSetup& setup);
    // A new page of the setup's size, Helvetica 10 selected; it becomes the current page.
    HPDF_Page AddPage();
    void Finish(std::ostream* messages, bool cancelled);

    HPDF_Doc Document() const { return document_; }
    HPDF_Page Page() const { return page_; }
    const TPDFPrinterSetup& Setup() const { return setup_; }
    const TStr& FileName() const { return fileName_; }
    HDC ScreenDC() const { return screenDC_; }
    TPDFEmbeddedFont& Fonts() { return fonts_; }
    TPDFImageCache& Images() { return images_; }
    TR2DTTextCache& RtfTexts() { return rtfTexts_; }
    TFontCache& GdiFonts() { return gdiFonts_; }

    // "pdf:" document " page:" page " PrinterSetup:" setup " PDFFileName:" name
    void Print(std::ostream& out) const;

private:
    void SaveThroughTemporary();
    void SaveThroughMemory(TAtomicFile& file, const std::string& target);
    void SaveStraight(TAtomicFile& file, const std::string& target);
    // Ends an open text object and restores every graphics state the current page still has saved.
    void ClosePage();

    HPDF_Doc document_ = nullptr;
    HPDF_Page page_ = nullptr;
    TPDFPrinterSetup setup_;
    TStr fileName_;
    TPDFEmbeddedFont fonts_;
    TPDFImageCache images_;
    TFontCache gdiFonts_; // the GDI fonts behind the PDF formats
    HDC screenDC_ = nullptr;
    TR2DTTextCache rtfTexts_; // parsed with GDI formats on the screen context
};

// The printer's trace form (Print).
std::ostream& operator<<(std::ostream& out, const TPDFPrinter& printer);
