// Icons of the desktop's icon theme as premultiplied BGRA pixels (the layout of TKIVBitmapped).
//
// Contract:
// - LoadThemeIcon looks name up as "<dir>/icons/Adwaita/<size>x<size>/<context>/<name>.png" for every
//   dir of $XDG_DATA_DIRS (default /usr/local/share:/usr/share), the contexts in the order of
//   ThemeIcon.cpp, then the same in the hicolor theme; the first readable PNG wins. It is rendered at
//   size x size (scaled when the file has another size). A file that is not a PNG, is damaged, or says
//   it is larger than 1024 pixels either way is skipped. False (pixels untouched) when none is found.
// - FallbackIconPixels draws the placeholder every missing icon gets: a framed, rounded blue square.
// - Rows top first, bytes blue, green, red, alpha, each colour at most its alpha.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool LoadThemeIcon(const char* name, int size, std::vector<uint8_t>* pixels);
// The file LoadThemeIcon would read, or "" when there is none.
std::string FindThemeIcon(const char* name, int size);
std::vector<uint8_t> FallbackIconPixels(int size);
