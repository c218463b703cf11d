#include "app/pdf/TPDFImageCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/pdf/PDFTrace.h"
#include "app/pdf/TPDFException.h"
#include "app/pdf/TPDFTempFile.h"
#include "canvas/image/DIBSection.h"
#include "canvas/image/JpegDib.h"
#include "canvas/image/PngImage.h"
#include "canvas/image/TBitMap.h"
#include "canvas/ole/TOleObject.h"
#include "core/ReportPath.h"
#include "core/TAttachmentList.h"
#include "core/TStrStream.h"
#include "platform/Himetric.h"

namespace {

TStr LowerKey(const char* text) {
    TStr key(text ? text : "");
    key.ToLower();
    return key;
}

bool KeyLess(const TStr& a, const TStr& b) {
    return std::strcmp(a.c_str(), b.c_str()) < 0;
}

// The physical size of a JPEG or PNG file from its header, without decoding it; -1 x -1 when it has none.
void PhysicalSizeFromHeader(int kind, const char* fileName, TAttachmentList* attachments, int& width,
                            int& height) {
    if (kind == TBitMap::KindJpeg) {
        JpegSize size;
        JpegReadSize(fileName, attachments, &size);
        width = size.physicalWidth;
        height = size.physicalHeight;
        return;
    }
    PngImage png;
    std::ostringstream ignored;
    PngLoadImage(fileName, attachments, &png, ignored, PngRead::Header);
    width = png.physicalWidth;
    height = png.physicalHeight;
}

} // namespace

void TPDFImageCache::SetDocument(HPDF_Doc document, HDC screenDC) {
    document_ = document;
    screenDC_ = screenDC;
    entries_.clear();
}

const TPDFImageCache::TEntry* TPDFImageCache::Find(const TStr& key) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const TEntry& e, const TStr& k) { return KeyLess(e.key, k); });
    return it != entries_.end() && it->key == key ? &*it : nullptr;
}

void TPDFImageCache::Store(TEntry entry) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), entry.key,
                               [](const TEntry& e, const TStr& k) { return KeyLess(e.key, k); });
    entries_.insert(it, std::move(entry));
}

HPDF_Image TPDFImageCache::GetImage(const char* fileName, TAttachmentList* attachments,
                                    std::ostream* messages, int& width, int& height) {
    const TStr key = LowerKey(fileName);
    if (const TEntry* hit = Find(key)) {
        width = hit->width;
        height = hit->height;
        return hit->image;
    }
    TEntry entry;
    entry.key = key;
    entry.image = Load(fileName ? fileName : "", attachments, messages, entry.width, entry.height);
    width = entry.width;
    height = entry.height;
    HPDF_Image image = entry.image;
    Store(std::move(entry));
    return image;
}

HPDF_Image TPDFImageCache::Load(const char* fileName, TAttachmentList* attachments, std::ostream* messages,
                                int& width, int& height) {
    width = -1;
    height = -1;
    const int kind = TBitMap::KindFromPath(fileName);
    try {
        if (kind == TBitMap::KindJpeg || kind == TBitMap::KindPng) {
            // The file goes to libharu as it is stored; its physical size comes from its header alone.
            HPDF_Image image = kind == TBitMap::KindJpeg
                                   ? TraceHPDF_LoadJpegImageFromFile(document_, fileName, attachments)
                                   : TraceHPDF_LoadPngImageFromFile2(document_, fileName, attachments);
            if (image)
                PhysicalSizeFromHeader(kind, fileName, attachments, width, height);
            else if (messages)
                *messages << "PDF Error loading image '" << fileName << "'" << std::endl;
            return image;
        }
        std::unique_ptr<TBitMap> bitmap(TBitMap::Create(fileName, attachments, screenDC_));
        if (bitmap && bitmap->IsValid()) {
            TPDFTempFile jpeg(".jpg");
            if (!jpeg.Path().empty() && bitmap->SaveAsJpeg(jpeg.Path().c_str(), 75, 150))
                if (HPDF_Image image =
                        TraceHPDF_LoadJpegImageFromFile(document_, jpeg.Path().c_str(), nullptr)) {
                    width = bitmap->PhysicalWidth();
                    height = bitmap->PhysicalHeight();
                    return image;
                }
        }
        if (messages)
            *messages << "PDF Error loading image '" << fileName << "'" << std::endl;
        return nullptr;
    } catch (const TPDFException& e) {
        if (messages)
            *messages << "PDF Error loading image '" << fileName << "': " << e.Text() << std::endl;
        TraceHPDF_ResetError(document_);
        width = -1;
        height = -1;
        return nullptr;
    }
}

HPDF_Image TPDFImageCache::GetOLEImage(const char* fileName, int width, int height, int dpi,
                                       std::ostream* messages) {
    const char* name = fileName ? fileName : "";
    // Keyed by the file the name resolves to: one rendering per file, size and resolution, whatever case
    // the report spells the name in, and two files whose names differ only in case stay apart.
    const TStr path = ResolveReportPath(name);
    TStr key;
    key.Stream() << "ole:" << width << ":" << height << ":" << dpi << ":" << path.c_str();
    if (const TEntry* hit = Find(key))
        return hit->image;
    // A failed OLE load is retried once after a pause (the document's server may still be starting); a
    // failure is not cached, so the next page tries again, and every attempt writes its message.
    TStr reason;
    TOleObject* object = ole_.Get(name, reason);
    if (!object) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        object = ole_.Get(name, reason);
    }
    bool empty = false;
    HPDF_Image image = object ? RenderOle(*object, width, height, dpi, reason, empty) : nullptr;
    if (!image) {
        if (messages && !empty)
            *messages << "PDF Error loading OLE '" << name << "' (" << reason.c_str() << ")" << std::endl;
        return nullptr;
    }
    TEntry entry;
    entry.key = key;
    entry.image = image;
    object->GetExtent(entry.width, entry.height);
    Store(std::move(entry));
    return image;
}

HPDF_Image TPDFImageCache::RenderOle(const TOleObject& object, int width, int height, int dpi, TStr& reason,
                                     bool& empty) {
    // The bitmap covers the rectangle at dpi; the object draws itself into it at its natural size from the
    // top-left corner, and whatever passes the rectangle is cut off with the bitmap.
    const double w = std::trunc(dpi * double(width) / HimetricPerInch + 0.5);
    const double h = std::trunc(dpi * double(height) / HimetricPerInch + 0.5);
    if (dpi > 0 && (w < 1 || h < 1)) {
        empty = true; // nothing of the object shows in an empty rectangle
        return nullptr;
    }
    // The section refuses sizes beyond the image limit, which bounds what a rectangle can ask for.
    DIBSection section;
    if (dpi <= 0 || w > double(INT32_MAX) || h > double(INT32_MAX) ||
        !section.Create(screenDC_, int(w), int(h), 24, dpi)) {
        reason = "Out of memory";
        return nullptr;
    }
    std::memset(section.Bits(), 255, section.RowBytes() * size_t(section.Height()));
    HDC memory = CreateCompatibleDC(screenDC_);
    if (!memory) {
        reason = "Out of memory";
        return nullptr;
    }
    HGDIOBJ old = SelectObject(memory, section.Bitmap());
    object.DrawAtDpi(memory, dpi);
    GdiFlush();
    SelectObject(memory, old);
    DeleteDC(memory);
    TPDFTempFile jpeg(".jpg");
    if (jpeg.Path().empty() || !JpegWriteFromDib(jpeg.Path().c_str(), &section, 75)) {
        reason = "The medium is full";
        return nullptr;
    }
    // A libharu error here is not caught: it ends the page and the run reports it.
    return TraceHPDF_LoadJpegImageFromFile(document_, jpeg.Path().c_str(), nullptr);
}

TVector TPDFImageCache::GetBitmapSize(const char* fileName, TAttachmentList* attachments) {
    int width = -1, height = -1;
    if (!GetImage(fileName, attachments, nullptr, width, height))
        return TVector(-1, -1);
    return TVector(width, height);
}

TVector TPDFImageCache::GetOLESize(const char* fileName) {
    return ole_.GetSize(fileName);
}
