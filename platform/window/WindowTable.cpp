/*
 * Owns the record of each window and finds it by handle, and holds the text helpers that carry
 * labels between Windows' code page and GTK's UTF-8. Handles are map keys and not pointers, so
 * looking up a stale one gives null instead of touching freed memory. Entries live from
 * AddWindowEntry to RemoveWindowEntry.
 */
#include "platform/window/WindowTable.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/Cp1252.h"
#include "platform/WinError.h"

namespace {

std::map<uintptr_t, std::unique_ptr<WindowEntry>>& Table() {
    static std::map<uintptr_t, std::unique_ptr<WindowEntry>> table;
    return table;
}
// Far above the handles of made-up tests (0x1234) and apart from the menu handles.
uintptr_t nextHandle = 0x40000000;
unsigned long nextZ = 1;

} // namespace

WindowEntry* FindWindowEntry(HWND window) {
    auto found = Table().find(reinterpret_cast<uintptr_t>(window));
    return found == Table().end() ? nullptr : found->second.get();
}

WindowEntry* CheckedWindowEntry(HWND window) {
    WindowEntry* entry = FindWindowEntry(window);
    if (!entry)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return entry;
}

WindowEntry& AddWindowEntry(WindowKind kind) {
    uintptr_t handle = nextHandle;
    // Handles only count upwards, 0x40000000 then 0x40000010, so a destroyed window's handle does
    // not come to mean a newer one.
    nextHandle += 0x10;
    auto entry = std::make_unique<WindowEntry>();
    entry->handle = reinterpret_cast<HWND>(handle);
    entry->kind = kind;
    WindowEntry& added = *entry;
    Table()[handle] = std::move(entry);
    // The reference stays good while other entries come and go, because the map holds pointers; it
    // ends with RemoveWindowEntry.
    return added;
}

void RemoveWindowEntry(HWND window) {
    Table().erase(reinterpret_cast<uintptr_t>(window));
}

// A copy in creation order, so a caller may destroy windows while looping over it, but must look
// each handle up again before use.
std::vector<HWND> LiveWindows() {
    std::vector<HWND> windows;
    for (const auto& [handle, entry] : Table())
        windows.push_back(entry->handle);
    return windows;
}

size_t LiveWindowCount() {
    return Table().size();
}

unsigned long NextZOrder() {
    return nextZ++;
}

std::string Cp1252FromUtf8(const char* text) {
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*p) {
        uint32_t code = *p;
        int more = code < 0x80 ? 0 : code < 0xE0 ? 1 : code < 0xF0 ? 2 : 3;
        code &= more == 0 ? 0x7F : more == 1 ? 0x1F : more == 2 ? 0x0F : 0x07;
        ++p;
        // Stops at the first byte that is no continuation, the terminator included, so a cut-off
        // sequence cannot run past the end. For C3 A9 the lead leaves 3, and 3 << 6 | 0x29 gives
        // 0xE9.
        for (int i = 0; i < more && (*p & 0xC0) == 0x80; ++i, ++p)
            code = code << 6 | (*p & 0x3F);
        out += char(code > 0xFFFF ? '?' : UnicodeToCp1252(uint16_t(code)));
    }
    return out;
}

// Converts Windows' "&" marks to GTK's "_" and doubles real underscores: "&Save_as && go" becomes
// "_Save__as & go". Writing "_" in the first pass would get the marks doubled as well.
std::string MnemonicLabel(const char* text) {
    std::string plain;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '&' && p[1] == '&') {
            plain += '&';
            ++p;
        } else if (*p == '&') {
            plain += '\x01'; // the mark, kept apart from the text's own characters until converted
        } else {
            plain += *p;
        }
    }
    std::string utf8 = Utf8FromCp1252(plain.c_str()), out;
    for (char c : utf8)
        out += c == '\x01' ? std::string("_") : c == '_' ? std::string("__") : std::string(1, c);
    return out;
}

// "E&xit" gives "Exit" and "A && B" gives "A & B"; a single "&" at the end is dropped.
std::string WithoutMnemonics(const char* text) {
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '&' && p[1] == '&')
            out += *++p;
        else if (*p != '&')
            out += *p;
    }
    return out;
}

int CopyText(const std::string& text, LPSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    // One byte is kept for the terminator: "Hello" into a buffer of 4 stores "Hel" and returns 3.
    size_t n = std::min(text.size(), size_t(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int(n);
}
