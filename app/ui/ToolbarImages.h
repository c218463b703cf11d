// The 14 built-in toolbar images (keys 0 to 13, 48 x 48), made from the desktop's icon theme.
//
// Contract:
// - MakeToolbarImages makes the images once per process (later calls do nothing); they join
//   TKIVBitmapped's list and are never deleted. TKIVBitmapped::Initialize calls it.
// - The names are those of ToolbarImages.def; a name the theme does not have gets the drawn fallback
//   (ThemeIcon.h), so there is always one image per key.
#pragma once

#include <cstdint>
#include <vector>

constexpr int ToolbarImageSize = 48;
constexpr int ToolbarImageCount = 14;

void MakeToolbarImages();
// True once MakeToolbarImages has made them (for the process-state check).
bool ToolbarImagesMade();
// The icon name of a key, or null for a key outside 0..13.
const char* ToolbarImageName(int32_t key);
// The pixels of a key's image as MakeToolbarImages makes them (theme icon or fallback).
std::vector<uint8_t> ToolbarImagePixels(int32_t key);
