/*
 * Searches the entries by hash and exact name, and otherwise makes, loads and stores a new one; a
 * null name counts as the empty name.
 */
#include "canvas/text/TR2DTTextCache.h"

#include "core/TCrc32.h"

TR2DTTextFile* TR2DTTextCache::Get(const char* fileName) {
    const char* name = fileName ? fileName : "";
    const uint32_t key = TCrc32::Of(name);
    for (const auto& item : items_)
        if (item->Key() == key && item->FileName() == name)
            return item.get();
    std::unique_ptr<TR2DTTextFile> item(factory_());
    item->Load(name);
    items_.push_back(std::move(item));
    return items_.back().get();
}
