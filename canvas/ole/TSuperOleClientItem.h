// TSuperOleClientItem: an embedded document created from a file, the way this system opens other
// applications' documents: PDF documents through poppler-glib (the first page), SVG drawings through
// librsvg, both drawn through Cairo. Every other kind fails as a document nobody can open.
//
// Contract:
// - CreateFromFileHr resolves the report-given name (core/ReportPath.h) and hands the resolved path to the
//   library as a path (GFile), never through a shell. It stores an OLE status code and returns success:
//   kOleOk; STG_E_FILENOTFOUND when no file exists; REGDB_E_CLASSNOTREG for a kind no library is made for;
//   E_FAIL when the library refuses the file (damaged, empty, no page) or its extent is not a sane size.
//   A second call releases the previous document first.
// - Extent: the document's page or drawing size in hundredths of a millimetre (HIMETRIC), both > 0 once
//   created, (0, 0) before.
// - Render draws the document scaled into the rectangle (x, y, width, height) of cr's user space; the
//   caller owns cr and its clip, which bounds what is rasterised. Nothing is drawn before a successful
//   creation.
// - Owns the library objects; not copyable.
#pragma once

#include <cstdint>

typedef struct _cairo cairo_t;

// OLE status codes, signed 32-bit as the status table prints them.
using OleStatus = int32_t;
constexpr OleStatus kOleOk = 0;
constexpr OleStatus kOleFileNotFound = OleStatus(0x80030002u);       // STG_E_FILENOTFOUND
constexpr OleStatus kOleClassNotRegistered = OleStatus(0x80040154u); // REGDB_E_CLASSNOTREG
constexpr OleStatus kOleFailed = OleStatus(0x80004005u);             // E_FAIL

class TSuperOleClientItem {
public:
    TSuperOleClientItem() = default;
    ~TSuperOleClientItem();
    TSuperOleClientItem(const TSuperOleClientItem&) = delete;
    TSuperOleClientItem& operator=(const TSuperOleClientItem&) = delete;

    bool CreateFromFileHr(OleStatus& status, const char* fileName);
    void GetExtent(int& width, int& height) const;
    void Render(cairo_t* cr, double x, double y, double width, double height) const;

private:
    void Release();

    void* pdf_ = nullptr;                         // PopplerDocument*
    void* page_ = nullptr;                        // PopplerPage*, the first page
    void* svg_ = nullptr;                         // RsvgHandle*
    double naturalWidth_ = 0, naturalHeight_ = 0; // points (PDF) or CSS pixels at 96 dpi (SVG)
    int width_ = 0, height_ = 0;                  // hundredths of a millimetre
};
