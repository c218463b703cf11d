/*
 * One table of keys and icon names, expanded from ToolbarImages.def, feeds both the name lookup
 * and the loop that makes the images.
 */
#include "app/ui/ToolbarImages.h"

#include "app/ui/TKIVBitmapped.h"
#include "app/ui/ThemeIcon.h"

namespace {

struct ImageName {
    int32_t key;
    const char* name;
};

constexpr ImageName kNames[] = {
#define TOOLBAR_IMAGE(key, name) {key, name},
#include "app/ui/ToolbarImages.def"
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == ToolbarImageCount);

bool made = false;

} // namespace

const char* ToolbarImageName(int32_t key) {
    for (const ImageName& entry : kNames)
        if (entry.key == key)
            return entry.name;
    return nullptr;
}

// A key outside the table has a null name and skips the theme lookup, so key 14 yields the
// fallback square.
std::vector<uint8_t> ToolbarImagePixels(int32_t key) {
    std::vector<uint8_t> pixels;
    const char* name = ToolbarImageName(key);
    if (name && LoadThemeIcon(name, ToolbarImageSize, &pixels))
        return pixels;
    return FallbackIconPixels(ToolbarImageSize);
}

void MakeToolbarImages() {
    if (made)
        return;
    // Set before the loop, so a call arriving while the images are being made adds no second set.
    made = true;
    for (const ImageName& entry : kNames) {
        // Kept for the whole process, as the images of the list are (TKIVBitmapped.h).
        new TKIVBitmapped(entry.key, ToolbarImageSize, ToolbarImageSize, ToolbarImagePixels(entry.key));
    }
}

bool ToolbarImagesMade() {
    return made;
}
