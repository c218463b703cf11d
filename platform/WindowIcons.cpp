#include "platform/WindowIcons.h"

#include <map>
#include <memory>
#include <string>

#include "platform/WinResource.h"

namespace {

struct StockCursorEntry {
    WORD id;
    const char* name; // the cursor theme's
};
const StockCursorEntry stockCursors[] = {
    {32512, "default"}, // IDC_ARROW
    {32513, "text"},    // IDC_IBEAM
    {32514, "wait"},    // IDC_WAIT
    {32646, "move"},    // IDC_SIZEALL
};

struct IconEntry {
    std::string themeName;
};
std::map<std::string, std::unique_ptr<IconEntry>>& Icons() {
    static std::map<std::string, std::unique_ptr<IconEntry>> icons;
    return icons;
}

HICON IconNamed(const char* themeName) {
    auto& entry = Icons()[themeName];
    if (!entry)
        entry = std::make_unique<IconEntry>(IconEntry{themeName});
    return reinterpret_cast<HICON>(entry.get());
}

} // namespace

HCURSOR StockCursor(LPCSTR name) {
    if (!IS_INTRESOURCE(name))
        return nullptr;
    for (const StockCursorEntry& entry : stockCursors)
        if (reinterpret_cast<uintptr_t>(name) == entry.id)
            return reinterpret_cast<HCURSOR>(const_cast<StockCursorEntry*>(&entry));
    return nullptr;
}

const char* CursorName(HCURSOR cursor) {
    for (const StockCursorEntry& entry : stockCursors)
        if (reinterpret_cast<const void*>(cursor) == &entry)
            return entry.name;
    return nullptr;
}

HICON ResourceIcon(LPCSTR name) {
    if (!name || !IS_INTRESOURCE(name))
        return nullptr;
    WORD id = WORD(reinterpret_cast<uintptr_t>(name));
    if (const IconResource* icon = FindIconResource(id); icon && icon->themeName && *icon->themeName)
        return IconNamed(icon->themeName);
    if (name == IDI_APPLICATION)
        return IconNamed("application-x-executable");
    return nullptr;
}

const char* IconThemeName(HICON icon) {
    for (const auto& [name, entry] : Icons())
        if (reinterpret_cast<HICON>(entry.get()) == icon)
            return entry->themeName.c_str();
    return nullptr;
}
