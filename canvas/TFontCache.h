// TFontCache: the GDI fonts one device has created, each made once per distinct request.
//
// Contract:
// - The cache owns its entries and their fonts: Clear (and the destructor) deletes every font, so none
//   may still be selected into a device context by then. Entries are kept in creation order and found
//   again by a linear search from the first; the list is never trimmed while the cache lives.
// - A request is found again when height, escapement, orientation, italic, underline and weight are the
//   same and the face is the same without regard to ASCII case; the width is not used.
// - mirror is set by the owning device when its context is in MM_TEXT: escapements then turn the other
//   way (3600 - escapement, orientation the same), since the page's y axis points down there.
// - A new font starts from the first LOGFONT the context enumerates for the face (all zeros when none),
//   then takes the request: its height (a cell height when positive, a character height when negative),
//   width 0, the escapement, orientation, weight, italic and underline, and the face cut to 31 characters.
// - Traces "FOUND FONT: " or "CREATED FONT: " and the entry into PlaceLog when that is open.
#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "platform/WinGdi.h"

class TFontCacheEntry {
public:
    TFontCacheEntry(const LOGFONTA& logFont, HFONT font) : logFont(logFont), font(font) {}
    ~TFontCacheEntry();
    TFontCacheEntry(const TFontCacheEntry&) = delete;
    TFontCacheEntry& operator=(const TFontCacheEntry&) = delete;

    // "FaceName:<face> Height:<n> Width:<n> ..." with every LOGFONT field in decimal.
    void Dump(std::ostream& os) const;

    LOGFONTA logFont; // lfHeight is the height that was asked for
    HFONT font;       // owned
};

class TFontCache {
public:
    TFontCache() = default;
    ~TFontCache();
    TFontCache(const TFontCache&) = delete;
    TFontCache& operator=(const TFontCache&) = delete;

    // The cached font for the request; null only when the font cannot be created.
    HFONT GetFont(HDC dc, int height, int width, int escapement, int orientation, bool italic, bool underline,
                  int weight, const char* face);
    HFONT GetFontHandle(HDC dc, int height, int width, int escapement, int orientation, bool italic,
                        bool underline, int weight, const char* face);
    void Clear();
    int Count() const { return int(entries_.size()); }

    bool mirror = false;

private:
    std::vector<std::unique_ptr<TFontCacheEntry>> entries_;
};
