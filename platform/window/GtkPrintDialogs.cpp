// The page-setup and print dialogs over GtkPageSetupUnixDialog and GtkPrintUnixDialog, listing the
// scheduler's destinations through GTK's CUPS print backend. They only ask: the program prints through
// its own spool layer with what the user chose (platform/CommDlgPrint.h).
#include "platform/window/GtkWindowParts.h"

#include <gtk/gtkunixprint.h>

#include <cmath>
#include <memory>

namespace {

// Deleter for GObjects whose reference this code owns. Pointers that GTK only lends, such as a
// dialog's page setup, must stay raw, or they would be released twice.
template <class T> struct Unref {
    void operator()(T* object) const { g_object_unref(object); }
};
using SettingsPtr = std::unique_ptr<GtkPrintSettings, Unref<GtkPrintSettings>>;
using PageSetupPtr = std::unique_ptr<GtkPageSetup, Unref<GtkPageSetup>>;

// GtkPaperSize is a boxed type and not a GObject, so it needs its own free function.
struct PaperSizeFree {
    void operator()(GtkPaperSize* size) const { gtk_paper_size_free(size); }
};
using PaperSizePtr = std::unique_ptr<GtkPaperSize, PaperSizeFree>;

// The dialogs list the printers the program can print on: the scheduler's (GTK's CUPS backend, without
// its "Print to File"). GTK reads the setting when it first loads its print backends.
void OnlySchedulerPrinters() {
    g_object_set(gtk_settings_get_default(), "gtk-print-backends", "cups", nullptr);
}

// GTK's paper of that size (tenths of a millimetre, portrait), standard when one is within a millimetre,
// else a custom one.
PaperSizePtr PaperOfSize(int width, int length, const std::string& name) {
    // Tenths become millimetres: 2100 by 2970 gives 210.0 by 297.0, which finds A4. A width of
    // 2095 still matches, being 0.5 mm off, while 2090 is a full millimetre off and does not.
    const double w = width / 10.0, l = length / 10.0;
    GList* papers = gtk_paper_size_get_paper_sizes(FALSE);
    PaperSizePtr found;
    for (GList* p = papers; p; p = p->next) {
        auto* paper = static_cast<GtkPaperSize*>(p->data);
        // The first match in GTK's order wins. It is copied because the list and its papers are
        // freed right after the loop.
        if (!found && std::fabs(gtk_paper_size_get_width(paper, GTK_UNIT_MM) - w) < 1 &&
            std::fabs(gtk_paper_size_get_height(paper, GTK_UNIT_MM) - l) < 1)
            found.reset(gtk_paper_size_copy(paper));
    }
    g_list_free_full(papers, reinterpret_cast<GDestroyNotify>(gtk_paper_size_free));
    if (!found)
        found.reset(gtk_paper_size_new_custom("orvex-custom", name.empty() ? "Custom" : name.c_str(), w, l,
                                              GTK_UNIT_MM));
    return found;
}

PageSetupPtr PageSetupOf(const PrintDialogSettings& settings) {
    PageSetupPtr setup(gtk_page_setup_new());
    // Unless both dimensions are known, the setup keeps GTK's default paper.
    if (settings.paperWidth > 0 && settings.paperLength > 0) {
        PaperSizePtr paper = PaperOfSize(settings.paperWidth, settings.paperLength, settings.paperName);
        gtk_page_setup_set_paper_size(setup.get(), paper.get());
    }
    // The paper stays in portrait dimensions and only the orientation turns it: landscape A4 is
    // still 2100 by 2970 in the settings, with landscape set.
    gtk_page_setup_set_orientation(setup.get(), settings.landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE
                                                                   : GTK_PAGE_ORIENTATION_PORTRAIT);
    return setup;
}

// The reverse of PageSetupOf, run once a dialog was accepted. A null setup leaves the settings as
// they were.
void TakePageSetup(GtkPageSetup* setup, PrintDialogSettings* settings) {
    if (!setup)
        return;
    if (GtkPaperSize* paper = gtk_page_setup_get_paper_size(setup)) {
        // Rounded because a size such as 215.9 mm times 10 may land just below 2159, and
        // truncation would then lose a tenth.
        settings->paperWidth = int(std::lround(gtk_paper_size_get_width(paper, GTK_UNIT_MM) * 10));
        settings->paperLength = int(std::lround(gtk_paper_size_get_height(paper, GTK_UNIT_MM) * 10));
        // A paper without a PPD name goes by its display name. Both strings belong to the paper,
        // so they are copied into the settings.
        const char* ppd = gtk_paper_size_get_ppd_name(paper);
        settings->paperName = ppd ? ppd : gtk_paper_size_get_display_name(paper);
    }
    const GtkPageOrientation orientation = gtk_page_setup_get_orientation(setup);
    // Both landscape turns count as landscape; reverse portrait comes back as plain portrait.
    settings->landscape = orientation == GTK_PAGE_ORIENTATION_LANDSCAPE ||
                          orientation == GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE;
}

} // namespace

// The settings fill the dialog and receive the choice; a cancelled dialog leaves them untouched.
PrintDialogAnswer RunPageSetupDialog(HWND owner, PrintDialogSettings* settings) {
    OnlySchedulerPrinters();
    GtkWidget* dialog = gtk_page_setup_unix_dialog_new("Page Setup", OwnerGtkWindow(owner));
    const DestroyedAtExit destroyed(dialog);
    auto* setupDialog = GTK_PAGE_SETUP_UNIX_DIALOG(dialog);
    SettingsPtr printSettings(gtk_print_settings_new());
    // The page-setup dialog selects its printer by this key, not by the printer setting that
    // RunPrintDialog uses.
    if (!settings->printer.empty())
        gtk_print_settings_set(printSettings.get(), "format-for-printer", settings->printer.c_str());
    gtk_page_setup_unix_dialog_set_print_settings(setupDialog, printSettings.get());
    PageSetupPtr pageSetup = PageSetupOf(*settings);
    gtk_page_setup_unix_dialog_set_page_setup(setupDialog, pageSetup.get());
    const int response = RunGtkDialog(dialog, owner);
    PrintDialogAnswer answer = PrintDialogAnswer::Cancel;
    if (response == GTK_RESPONSE_OK) {
        // The page setup and the print settings read here are lent by the dialog, so they are used
        // while it still exists.
        TakePageSetup(gtk_page_setup_unix_dialog_get_page_setup(setupDialog), settings);
        // "Any printer" names none: the page is then for the printer shown first.
        GtkPrintSettings* chosen = gtk_page_setup_unix_dialog_get_print_settings(setupDialog);
        const char* printer = chosen ? gtk_print_settings_get(chosen, "format-for-printer") : nullptr;
        if (printer && *printer)
            settings->printer = printer;
        // This dialog prints nothing: Print here just means that the user accepted.
        answer = PrintDialogAnswer::Print;
    }
    return answer;
}

// Fills the dialog from the settings, runs it, and writes the choice back only for OK or Apply.
// Page numbers are 1-based in the settings and 0-based in GTK, so they shift by one in each
// direction.
PrintDialogAnswer RunPrintDialog(HWND owner, PrintDialogSettings* settings) {
    OnlySchedulerPrinters();
    GtkWidget* dialog = gtk_print_unix_dialog_new("Print", OwnerGtkWindow(owner));
    const DestroyedAtExit destroyed(dialog);
    auto* printDialog = GTK_PRINT_UNIX_DIALOG(dialog);
    SettingsPtr printSettings(gtk_print_settings_new());
    if (!settings->printer.empty())
        gtk_print_settings_set_printer(printSettings.get(), settings->printer.c_str());
    gtk_print_settings_set_n_copies(printSettings.get(), settings->copies > 0 ? settings->copies : 1);
    gtk_print_settings_set_collate(printSettings.get(), settings->collate);
    std::vector<GtkPageRange> ranges;
    // Pages 2 to 5 become 1 to 4 for GTK, both ends included.
    for (const auto& [first, last] : settings->ranges)
        ranges.push_back({first - 1, last - 1});
    switch (settings->pages) {
    case PrintDialogPages::Ranges:
        gtk_print_settings_set_print_pages(printSettings.get(), GTK_PRINT_PAGES_RANGES);
        if (!ranges.empty())
            gtk_print_settings_set_page_ranges(printSettings.get(), ranges.data(), int(ranges.size()));
        break;
    case PrintDialogPages::Current:
        gtk_print_settings_set_print_pages(printSettings.get(), GTK_PRINT_PAGES_CURRENT);
        break;
    case PrintDialogPages::All:
        gtk_print_settings_set_print_pages(printSettings.get(), GTK_PRINT_PAGES_ALL);
        break;
    }
    gtk_print_unix_dialog_set_settings(printDialog, printSettings.get());
    PageSetupPtr pageSetup = PageSetupOf(*settings);
    gtk_print_unix_dialog_set_page_setup(printDialog, pageSetup.get());
    // Puts the paper and orientation choices inside the print dialog, which is why TakePageSetup
    // is also called on its result.
    gtk_print_unix_dialog_set_embed_page_setup(printDialog, TRUE);
    // GTK takes -1 to mean that there is no current page, so that choice is not offered. Page 3 is
    // passed as 2.
    gtk_print_unix_dialog_set_current_page(printDialog,
                                           settings->currentPageAllowed ? settings->currentPage - 1 : -1);
    gtk_print_unix_dialog_set_support_selection(printDialog, FALSE);
    gtk_print_unix_dialog_set_has_selection(printDialog, FALSE);
    // The program makes the pages and the copies itself; the dialog offers what it can give.
    gtk_print_unix_dialog_set_manual_capabilities(
        printDialog, GtkPrintCapabilities(GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES |
                                          GTK_PRINT_CAPABILITY_COLLATE));
    const int response = RunGtkDialog(dialog, owner);
    PrintDialogAnswer answer = PrintDialogAnswer::Cancel;
    if (response == GTK_RESPONSE_OK || response == GTK_RESPONSE_APPLY) {
        // With no printer selected, the earlier name stays.
        if (GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(printDialog))
            settings->printer = gtk_printer_get_name(printer);
        // This getter hands over a new reference, so it is owned here, while the page setup below
        // is only lent.
        SettingsPtr chosen(gtk_print_unix_dialog_get_settings(printDialog));
        settings->copies = std::max(1, gtk_print_settings_get_n_copies(chosen.get()));
        settings->collate = gtk_print_settings_get_collate(chosen.get());
        // Cleared for every choice, so old ranges do not survive a switch to all pages or the
        // current one.
        settings->ranges.clear();
        switch (gtk_print_settings_get_print_pages(chosen.get())) {
        case GTK_PRINT_PAGES_RANGES: {
            settings->pages = PrintDialogPages::Ranges;
            int count = 0;
            // The array is the caller's to free. With no ranges the count is 0 and the loop adds
            // nothing.
            GtkPageRange* chosenRanges = gtk_print_settings_get_page_ranges(chosen.get(), &count);
            for (int i = 0; i < count; ++i)
                settings->ranges.emplace_back(chosenRanges[i].start + 1, chosenRanges[i].end + 1);
            g_free(chosenRanges);
            break;
        }
        case GTK_PRINT_PAGES_CURRENT:
            settings->pages = PrintDialogPages::Current;
            break;
        // Any other answer prints everything; a selection is not expected, as support for it is
        // turned off above.
        default:
            settings->pages = PrintDialogPages::All;
            break;
        }
        TakePageSetup(gtk_print_unix_dialog_get_page_setup(printDialog), settings);
        answer = response == GTK_RESPONSE_OK ? PrintDialogAnswer::Print : PrintDialogAnswer::Apply;
    }
    return answer;
}
