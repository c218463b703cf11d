// TOVXRecentFiles: the reports opened last, most recent first, kept in the registry layer's settings
// file, and the open menu that offers them.
//
// Contract:
// - At most Maximum() entries (4), absolute paths, each once: Add makes the name absolute, removes every
//   entry equal to it without regard to ASCII case, puts it in front and drops what falls off the end.
// - Storage: the values "MRU0" to "MRU<max-1>" under HKEY_CURRENT_USER\Software\Belmora\Orvex2, each a
//   REG_BINARY of the path's bytes without a terminator (core/RegistryString.h). Load empties the list
//   and reads them in order, keeping the values of REG_BINARY type with 1 to TStr::MaxStoredLength
//   bytes (others are skipped, a missing key reads as no entries). Save writes the entries and deletes
//   the values from the entry count up to the maximum, so an entry removed from the list never comes
//   back on the next Load. Storage failures are ignored both ways.
// - Menu shows the second popup of menu 129 ("FileOpenMenu") at a screen position: its recent-file
//   items (ids RecentFileFirst + index, texts MenuText) are put in afresh each time, "Stampa &PDF" is
//   enabled. It answers the command chosen (cmdOpenFile, cmdPrintPdf), 0 when the menu was dismissed or
//   could not be shown (no display), or the index of the entry chosen, whose path goes to *name. The
//   menu is loaded on first use and destroyed with the object.
// - One thread, the window thread.
#pragma once

#include <vector>

#include "app/TOVXPopupMenu.h"
#include "core/TStr.h"
#include "platform/WinUser.h"

class TOVXRecentFiles {
public:
    static constexpr const char* RegistryKey = "Software\\Belmora\\Orvex2";
    static constexpr int DefaultMaximum = 4;
    // The menu shows a path longer than this as "..." and its last ShownTail characters.
    static constexpr int ShownTail = 20;

    explicit TOVXRecentFiles(int maximum = DefaultMaximum) : maximum_(maximum), menu_(1) {}
    TOVXRecentFiles(const TOVXRecentFiles&) = delete;
    TOVXRecentFiles& operator=(const TOVXRecentFiles&) = delete;

    void Load();
    void Save() const;
    void Add(const char* name);
    int Menu(HWND owner, int x, int y, TStr* name);

    const std::vector<TStr>& Entries() const { return entries_; }
    int Maximum() const { return maximum_; }

    // The open menu with the recent-file items of the current entries, loaded on first use (null when
    // the menu resource is missing); Menu shows it.
    HMENU PrepareMenu();
    // The text of an entry's menu item.
    static TStr MenuText(const TStr& path);
    // The name of the value that holds entry `index`: "MRU" and the index.
    static TStr ValueName(int index);

private:
    std::vector<TStr> entries_;
    int maximum_;
    TOVXPopupMenu menu_;
};
