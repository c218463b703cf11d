// MetafileDeviceContext and GdiEnhMetafile: an enhanced metafile being recorded, and the finished one.
//
// Contract:
// - The context answers GetDeviceCaps as its reference device did when it was made (DeviceCapsCopy), so a
//   canvas on it measures and converts units as on that device, and draws in that device's pixels onto a
//   Cairo recording surface bounded by the frame: the frame is the whole picture, nothing outside it is
//   kept. Shapes are recorded antialiased (DrawsSmooth): the picture is played back at any scale.
// - Close hands the recording to a GdiEnhMetafile and leaves the context drawing nowhere; the caller
//   (CloseEnhMetaFile) then unregisters the context. The metafile owns its recording until it is
//   deleted; playing it never changes the picture.
// - Play replays the recording as vectors. Onto pixels (an image surface) it keeps what one playing at a
//   size made, so that playing again at that size (a repaint after a scroll or a drag) only copies those
//   pixels: the result is the same, as Cairo itself replays into such an image and composites it. The
//   metafiles played last keep their pixels while all of them together stay within MaxRasterBytes (about
//   seventeen A4 pages at 96 dpi), each at most MaxRasterPixels; a bigger size is replayed every time
//   (clipped to what is visible). A cache, invisible from outside: it is not listed among the process
//   state.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/DeviceContext.h"

class GdiEnhMetafile : public GdiObject {
public:
    static constexpr GdiKind ObjectKind = GdiKind::EnhMetafile;
    static constexpr int64_t MaxRasterBytes = int64_t(64) << 20;
    static constexpr int64_t MaxRasterPixels = int64_t(2048) * 2048;

    // Takes over one reference to the recording.
    GdiEnhMetafile(cairo_surface_t* recording, RECT framePixels);
    ~GdiEnhMetafile() override;

    // Draws the picture on cr (device pixels) with its frame mapped onto the rectangle from a (the frame's
    // top-left corner) to b (its bottom-right corner); a rectangle given right to left or bottom to top
    // mirrors it.
    void Play(cairo_t* cr, POINT a, POINT b);
    bool HoldsRaster() const { return raster_ != nullptr; }

private:
    void Replay(cairo_t* cr, double x, double y, double width, double height) const;
    void DropRaster();

    cairo_surface_t* recording_;
    RECT framePixels_;
    cairo_surface_t* raster_ = nullptr;
    int rasterWidth_ = 0, rasterHeight_ = 0; // signed: the extents it was made for
    uint64_t lastPlayed_ = 0;
};

class MetafileDeviceContext : public DeviceContext {
public:
    // framePixels: the frame in the reference's pixels, not empty.
    MetafileDeviceContext(const DeviceContext& reference, RECT framePixels);
    ~MetafileDeviceContext() override;

    int DeviceCaps(int index) const override { return caps_(index); }
    bool DrawsSmooth() const override { return true; }

    // False when the recording surface could not be made (out of memory).
    bool Recording() const { return recording_ != nullptr; }
    std::shared_ptr<GdiEnhMetafile> Close();

protected:
    cairo_surface_t* AcquireSurface(bool* flipped, int* width, int* height) override;

private:
    DeviceCapsCopy caps_;
    RECT framePixels_;
    cairo_surface_t* recording_ = nullptr;
};
