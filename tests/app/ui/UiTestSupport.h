// Helpers of the toolkit's tests: an object of a fixed size, a reactor that counts its clicks, and an
// image of one colour.
#pragma once

#include <cstdint>
#include <vector>

#include "app/ui/TKIVObject.h"
#include "app/ui/TKIVReactor.h"

// A TKIVObject of a given size that remembers where the layout put it.
class FixedObject : public TKIVObject {
public:
    FixedObject(int width, int height, int32_t id = 0, const char* tooltip = "")
        : TKIVObject(id, tooltip), width_(width), height_(height) {}
    int GetWidth() const override { return width_; }
    int GetHeight() const override { return height_; }
    int GetX() const override { return x_; }
    int GetY() const override { return y_; }
    void SetPosition(int x, int y) override {
        x_ = x;
        y_ = y;
        dirty_ = true;
    }

private:
    int width_, height_;
    int x_ = 0, y_ = 0;
};

class CountingReactor : public TKIVReactor {
public:
    explicit CountingReactor(int* clicks) : clicks_(clicks) {}
    void React() override { ++*clicks_; }

private:
    int* clicks_;
};

// width x height premultiplied BGRA pixels, all of one value.
inline std::vector<uint8_t> SolidPixels(int width, int height, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {b, g, r, a});
    return pixels;
}
