// PrinterDeviceContext: the device context of a printer, drawing each page of a document on a Cairo PDF
// surface held in memory.
//
// Contract:
// - Made by CreateDCA("WINSPOOL", ...) (platform/WinSpool.cpp) with the page size in device pixels and the
//   resolution; GetDeviceCaps answers a printer of that page with no unprintable margins.
// - Call order: StartDoc, then StartPage/EndPage per page, then EndDoc or AbortDoc; the free functions of
//   platform/WinSpool.h check the order and call the abort procedure. Drawing outside a page reaches a
//   surface nobody sees (measuring needs no page).
// - FinishDocument ends the PDF and hands over its bytes; an aborted, unfinished or failed document hands
//   over nothing. The destructor drops whatever is still open.
#pragma once

#include <string>

#include "platform/DeviceContext.h"
#include "platform/WinSpool.h"

class PrinterDeviceContext : public DeviceContext {
public:
    struct Setup {
        std::string printer; // the CUPS destination, UTF-8
        int dpiX = 600;
        int dpiY = 600;
        int widthPixels = 0; // the page as printed (orientation applied)
        int heightPixels = 0;
        int copies = 1;
        bool collate = false;
    };

    explicit PrinterDeviceContext(Setup setup);
    ~PrinterDeviceContext() override;

    int DeviceCaps(int index) const override;
    const Setup& PrinterSetup() const { return setup_; }

    bool InDocument() const { return surface_ != nullptr; }
    bool InPage() const { return inPage_; }
    int Pages() const { return pages_; }
    const std::string& Title() const { return title_; }

    ABORTPROC abortProc = nullptr;

    // False when the PDF surface cannot be made (last error set).
    bool BeginDocument(const std::string& title);
    void BeginPage();
    void EndPageOut();
    // Ends the PDF: true with its bytes in *pdf; false when it failed (last error set).
    bool FinishDocument(std::string* pdf);
    void DropDocument();

protected:
    cairo_surface_t* AcquireSurface(bool* flipped, int* width, int* height) override;
    void ReleaseSurface(bool drew) override;

private:
    friend struct PrinterBytesSink;
    Setup setup_;
    cairo_surface_t* surface_ = nullptr;
    std::string bytes_;
    std::string title_;
    bool inPage_ = false;
    int pages_ = 0;
};
