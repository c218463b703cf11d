/*
 * Keeps a short list of report paths, newest first, stores it in numbered registry values and
 * offers it in a popup menu. A path's place in the list gives both its value name and its menu
 * command id. Add changes the list in memory only; Save must follow for it to last.
 */
#include "app/TOVXRecentFiles.h"

#include <algorithm>

#include "app/ui/OrvexResources.h"
#include "core/AbsolutePath.h"
#include "core/RegistryString.h"
#include "platform/AsciiCase.h"

TStr TOVXRecentFiles::ValueName(int index) {
    TStr name("MRU");
    name.Stream() << index;
    return name;
}

void TOVXRecentFiles::Load() {
    entries_.clear();
    for (int i = 0; i < maximum_; ++i) {
        // Gaps close up: with MRU0 empty and MRU1 set, MRU1's path becomes entry 0.
        TStr path = ReadRegistryString(RegistryKey, ValueName(i).c_str());
        if (path.Length() > 0)
            entries_.push_back(std::move(path));
    }
}

void TOVXRecentFiles::Save() const {
    const int count = std::min(int(entries_.size()), maximum_);
    for (int i = 0; i < count; ++i)
        WriteRegistryString(RegistryKey, ValueName(i).c_str(), entries_[size_t(i)]);
    // A value past the list would be read back as an entry of its own: the list it was cut from ended.
    for (int i = count; i < maximum_; ++i)
        DeleteRegistryString(RegistryKey, ValueName(i).c_str());
}

void TOVXRecentFiles::Add(const char* name) {
    if (!name || !*name)
        return;
    TStr path;
    if (!AbsolutePath(path, name))
        path = name;
    // Removing before inserting spares the other entries: adding the third of four again leaves
    // three, then four, and nothing falls off.
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(),
                       [&](const TStr& entry) { return AsciiCaseCompare(entry.c_str(), path.c_str()) == 0; }),
        entries_.end());
    entries_.insert(entries_.begin(), std::move(path));
    if (int(entries_.size()) > maximum_)
        entries_.resize(size_t(maximum_));
}

TStr TOVXRecentFiles::MenuText(const TStr& path) {
    if (path.Length() <= ShownTail)
        return path;
    TStr text("...");
    // A path of 30 characters skips its first 10 and shows as 23, dots included.
    text += path.c_str() + path.Length() - ShownTail;
    return text;
}

HMENU TOVXRecentFiles::PrepareMenu() {
    HMENU menu = menu_.Get();
    if (!menu)
        return nullptr;
    // The menu object outlives each showing, so the items added last time must go or they would
    // appear twice.
    for (UINT id = cmdRecentFileFirst; id <= cmdRecentFileLast; ++id)
        RemoveMenu(menu, id, MF_BYCOMMAND);
    EnableMenuItem(menu, cmdPrintPdf, MF_BYCOMMAND | MF_ENABLED);
    const int count = std::min(int(entries_.size()), int(cmdRecentFileLast - cmdRecentFileFirst) + 1);
    for (int i = 0; i < count; ++i)
        AppendMenuA(menu, MF_STRING, cmdRecentFileFirst + UINT(i), MenuText(entries_[size_t(i)]).c_str());
    return menu;
}

int TOVXRecentFiles::Menu(HWND owner, int x, int y, TStr* name) {
    if (!PrepareMenu())
        return 0;
    const int chosen = int(menu_.Track(owner, x, y));
    const int index = chosen - int(cmdRecentFileFirst);
    // Commands outside the entries' ids, and the 0 of a dismissed menu, go back unchanged with
    // *name untouched.
    if (index < 0 || index >= int(entries_.size()))
        return chosen;
    if (name)
        *name = entries_[size_t(index)];
    return index;
}
