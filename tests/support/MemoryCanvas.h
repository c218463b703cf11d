// Device contexts and pixels for the GDI tests: a registered test device that goes away at scope end, and
// memory contexts over DIB sections whose pixels a test reads back.
//
// Contract: header-only. OwnedDC takes a context registered by the test (or made by CreateCompatibleDC) and
// deletes it at scope end. MemoryCanvas makes a memory context with a white top-down 32-bit DIB section of
// the given size selected, and on destruction selects the default bitmap back and deletes both.
#pragma once

#include <cstring>
#include <memory>

#include "platform/DeviceContext.h"
#include "platform/WinGdi.h"

class OwnedDC {
public:
    explicit OwnedDC(HDC dc) : dc_(dc) {}
    template <class Device> static OwnedDC Register(std::shared_ptr<Device> device) {
        return OwnedDC(RegisterDeviceContext(std::move(device)));
    }
    ~OwnedDC() {
        if (dc_)
            DeleteDC(dc_);
    }
    OwnedDC(OwnedDC&& other) noexcept : dc_(other.dc_) { other.dc_ = nullptr; }
    OwnedDC(const OwnedDC&) = delete;
    OwnedDC& operator=(const OwnedDC&) = delete;
    operator HDC() const { return dc_; }

private:
    HDC dc_;
};

class MemoryCanvas {
public:
    MemoryCanvas(int width, int height, int bitCount = 32, bool topDown = true)
        : width_(width), height_(height), bitCount_(bitCount), dc_(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = topDown ? -height : height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = WORD(bitCount);
        info.bmiHeader.biCompression = BI_RGB;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        if (bits_)
            std::memset(bits_, 0xFF, size_t(Stride()) * size_t(height));
        old_ = SelectObject(dc_, bitmap_);
        topDown_ = topDown;
    }
    ~MemoryCanvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    BYTE* bits() const { return bits_; }
    int Stride() const { return (width_ * bitCount_ + 31) / 32 * 4; }
    // The colour shown at (x, y), 0 the top row, whatever the row order.
    COLORREF Pixel(int x, int y) const {
        const BYTE* p =
            bits_ + size_t(topDown_ ? y : height_ - 1 - y) * size_t(Stride()) + size_t(x) * (bitCount_ / 8);
        return RGB(p[2], p[1], p[0]);
    }
    int Count(COLORREF color) const {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                n += Pixel(x, y) == color;
        return n;
    }

private:
    int width_, height_, bitCount_;
    bool topDown_ = true;
    OwnedDC dc_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    BYTE* bits_ = nullptr;
};
