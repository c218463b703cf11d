// PrintDialogSettings: what the print and page-setup dialogs show and what the user chose in them, as
// the window backend exchanges it (platform/WindowBackend.h). The Windows structures around it are
// platform/CommDlgPrint.h's.
//
// Contract: the backend shows the printer, paper, orientation (and for the print dialog the copies and
// pages) given, and on Print (OK) or Apply writes back what the user chose; on Cancel or Failed it leaves
// the settings as they were. Page numbers are 1-based, ranges inclusive.
#pragma once

#include <string>
#include <utility>
#include <vector>

enum class PrintDialogAnswer {
    Print,  // the print dialog's Print, the page-setup dialog's OK
    Apply,  // settings kept, nothing printed
    Cancel, // closed without a choice
    Failed, // no dialog can be shown (no display)
};

enum class PrintDialogPages { All, Ranges, Current };

struct PrintDialogSettings {
    std::string printer; // the scheduler's name of the printer; "" for the default one
    // The paper, portrait, in tenths of a millimetre (0: the printer's own), with its form name when it has
    // one ("A4", "Letter"); and the orientation.
    int paperWidth = 0, paperLength = 0;
    std::string paperName;
    bool landscape = false;

    // The print dialog only.
    int copies = 1;
    bool collate = false;
    int minPage = 1, maxPage = 1;
    bool currentPageAllowed = true;
    int currentPage = 1;
    PrintDialogPages pages = PrintDialogPages::All;
    std::vector<std::pair<int, int>> ranges; // first, last
};
