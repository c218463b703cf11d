// GetOpenFileNameA/GetSaveFileNameA over GtkFileChooserDialog, and MessageBoxA over GtkMessageDialog,
// each run in a nested loop until the user answers.
#include "platform/window/GtkWindowParts.h"

#include <unistd.h>

#include <climits>
#include <cstring>

#include "platform/window/MessageQueue.h"

namespace {

// The defaults are what RunGtkDialog returns if the loop ends before the user has answered.
struct Answer {
    int response = GTK_RESPONSE_NONE;
    bool done = false;
};

// Only records the answer. The loop in RunGtkDialog ends because its condition sees done, so
// response is written before it.
void OnResponse(GtkDialog*, gint response, gpointer data) {
    auto* answer = static_cast<Answer*>(data);
    answer->response = response;
    answer->done = true;
}

gboolean KeepOnDelete(GtkWidget*, GdkEvent*, gpointer) {
    return TRUE; // GtkDialog answered GTK_RESPONSE_DELETE_EVENT already; the caller destroys it
}

} // namespace

// The answer is kept in this frame: the handler that writes it goes before the frame does, however the
// loop ends.
int RunGtkDialog(GtkWidget* dialog, HWND owner) {
    Answer answer;
    // Declared after answer, so it is destroyed before it and the handler is gone by the time the
    // memory it writes to is. The dialog must still exist at that point, which is why the callers
    // destroy it and this function does not.
    struct Connected {
        GtkWidget* dialog;
        gulong handler;
        ~Connected() { g_signal_handler_disconnect(dialog, handler); }
    } connected{dialog, g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), &answer)};
    // This handler is given no data and touches nothing in this frame, so it can stay connected
    // until the dialog is destroyed.
    g_signal_connect(dialog, "delete-event", G_CALLBACK(KeepOnDelete), nullptr);
    if (GtkWindow* ownerWindow = OwnerGtkWindow(owner))
        gtk_window_set_transient_for(GTK_WINDOW(dialog), ownerWindow);
    // The owner and the modal state are set before the window is shown, so the window manager
    // knows both when it places the dialog.
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_widget_show_all(dialog);
    RunModalLoop([&answer] { return answer.done; });
    return answer.response;
}

namespace {

// The pairs of a Windows filter list: "Name\0pattern;pattern\0...\0".
std::vector<std::pair<std::string, std::string>> Filters(LPCSTR list) {
    std::vector<std::pair<std::string, std::string>> filters;
    // Each step passes over one string and its terminator. "Text\0*.txt;*.doc\0All\0*.*\0" gives
    // two pairs, Text and All. An empty name ends the list, a null list gives no pairs, and a name
    // with no pattern after it is dropped.
    for (const char* p = list; p && *p;) {
        std::string name = p;
        p += name.size() + 1;
        if (!*p)
            break;
        std::string patterns = p;
        p += patterns.size() + 1;
        filters.emplace_back(name, patterns);
    }
    return filters;
}

} // namespace

// Returns TRUE only when a path was written to lpstrFile. On FALSE, error tells the cases apart: 0
// if the user cancelled or no path came back, FNERR_BUFFERTOOSMALL if the path did not fit.
BOOL RunFileDialog(OPENFILENAMEA* ofn, bool save, DWORD* error) {
    std::string title = ofn->lpstrTitle ? Utf8FromCp1252(ofn->lpstrTitle) : (save ? "Save As" : "Open");
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        title.c_str(), nullptr, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
        GTK_RESPONSE_CANCEL, save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    // Owns the dialog for the whole function, since the chosen file and filter are still read from
    // it after the loop has ended.
    const DestroyedAtExit destroyed(dialog);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, save && (ofn->Flags & OFN_OVERWRITEPROMPT));

    std::vector<GtkFileFilter*> filters;
    for (const auto& [name, patterns] : Filters(ofn->lpstrFilter)) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, Utf8FromCp1252(name.c_str()).c_str());
        size_t start = 0;
        // Splits the patterns at each ";" and skips empty pieces, so "*.txt;;*.doc" adds two
        // patterns.
        while (start <= patterns.size()) {
            size_t end = patterns.find(';', start);
            std::string pattern =
                patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // On Windows "*.*" matches all files, but a GTK pattern would demand a dot in the
            // name, so it is replaced by "*".
            if (!pattern.empty())
                gtk_file_filter_add_pattern(filter, pattern == "*.*" ? "*" : pattern.c_str());
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        gtk_file_chooser_add_filter(chooser, filter); // the chooser takes the filter
        // These pointers are borrowed from the chooser and kept in list order, so that a filter
        // can be turned into its number and back.
        filters.push_back(filter);
    }
    // nFilterIndex counts from 1. 0 is treated like 1, and a number beyond the list selects no
    // filter.
    size_t index = ofn->nFilterIndex ? ofn->nFilterIndex - 1 : 0;
    if (index < filters.size())
        gtk_file_chooser_set_filter(chooser, filters[index]);

    char cwd[PATH_MAX];
    // The caller's folder comes first, then the working directory. If neither is to be had, GTK
    // keeps its own choice.
    const char* folder = ofn->lpstrInitialDir && *ofn->lpstrInitialDir ? ofn->lpstrInitialDir
                         : getcwd(cwd, sizeof cwd)                     ? cwd
                                                                       : nullptr;
    if (folder)
        gtk_file_chooser_set_current_folder(chooser, folder);
    // A proposed name: its folder part (when it has one) is shown, its name is typed in.
    std::string proposed = ofn->lpstrFile;
    if (!proposed.empty()) {
        // Both separators count, so "docs/a.txt" and "docs\a.txt" each give the folder "docs" and
        // the name "a.txt". This folder is set later than the initial one and so replaces it.
        size_t slash = proposed.find_last_of("/\\");
        std::string name = slash == std::string::npos ? proposed : proposed.substr(slash + 1);
        if (slash != std::string::npos)
            gtk_file_chooser_set_current_folder(chooser, proposed.substr(0, slash).c_str());
        // GTK takes a typed name only in a chooser that saves; when opening, only the folder part
        // has an effect.
        if (save)
            gtk_file_chooser_set_current_name(chooser, Utf8FromCp1252(name.c_str()).c_str());
    }

    int response = RunGtkDialog(dialog, ofn->hwndOwner);
    BOOL chosen = FALSE;
    *error = 0;
    if (response == GTK_RESPONSE_ACCEPT) {
        // File names are the file system's bytes: handed over as they are, so they open again.
        gchar* file = gtk_file_chooser_get_filename(chooser);
        std::string path = file ? file : "";
        g_free(file);
        size_t slash = path.find_last_of('/');
        size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
        // The dot is looked for in the name alone. In "/home/v1.2/notes" the name starts at 11 and
        // has no dot, so the extension "txt" gives "/home/v1.2/notes.txt".
        if (ofn->lpstrDefExt && *ofn->lpstrDefExt && path.find('.', nameStart) == std::string::npos)
            path += std::string(".") + ofn->lpstrDefExt;
        if (path.empty()) {
            *error = 0;
        } else if (path.size() + 1 > ofn->nMaxFile) {
            *error = FNERR_BUFFERTOOSMALL;
        } else {
            // The test above counted the terminator, so path.size() + 1 bytes fit into nMaxFile.
            std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
            ofn->nFileOffset = WORD(nameStart);
            size_t dot = path.find_last_of('.');
            // The offset points just past the name's last dot, or at the terminator if the name
            // has none. For "/home/v1.2/notes.txt" the dot is at 16 and the result 17.
            ofn->nFileExtension = WORD(dot != std::string::npos && dot >= nameStart ? dot + 1 : path.size());
            GtkFileFilter* current = gtk_file_chooser_get_filter(chooser);
            // Reports the filter the user left selected, again counted from 1. If none matches,
            // nFilterIndex keeps the caller's value.
            for (size_t i = 0; i < filters.size(); ++i)
                if (filters[i] == current)
                    ofn->nFilterIndex = DWORD(i + 1);
            chosen = TRUE;
        }
    }
    return chosen;
}

int RunMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    GtkMessageType icon = GTK_MESSAGE_OTHER;
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        icon = GTK_MESSAGE_ERROR;
        break;
    case MB_ICONQUESTION:
        icon = GTK_MESSAGE_QUESTION;
        break;
    case MB_ICONWARNING:
        icon = GTK_MESSAGE_WARNING;
        break;
    case MB_ICONINFORMATION:
        icon = GTK_MESSAGE_INFO;
        break;
    default:
        break;
    }
    // The text is passed through "%s" because GTK takes a printf format here, and a percent sign
    // in the message would otherwise be read as a directive.
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, icon, GTK_BUTTONS_NONE, "%s",
                                            Utf8FromCp1252(text).c_str());
    const DestroyedAtExit destroyed(box);
    gtk_window_set_title(GTK_WINDOW(box), Utf8FromCp1252(caption).c_str());
    // The buttons by the box's type, each answering its Windows result; the one that closing the box
    // stands for (Escape, the close box) comes last.
    struct Button {
        const char* label;
        int result;
    };
    std::vector<Button> buttons;
    // The result for an answer that is none of the buttons, such as closing the window. Types
    // without a Cancel button replace it with one of their own results.
    int closed = IDCANCEL;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        buttons = {{"_OK", IDOK}, {"_Cancel", IDCANCEL}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{"_Yes", IDYES}, {"_No", IDNO}, {"_Cancel", IDCANCEL}};
        break;
    case MB_YESNO:
        buttons = {{"_Yes", IDYES}, {"_No", IDNO}};
        closed = IDNO;
        break;
    default:
        buttons = {{"_OK", IDOK}};
        closed = IDOK;
        break;
    }
    for (const Button& b : buttons)
        gtk_dialog_add_button(GTK_DIALOG(box), b.label, b.result);
    // Each case above adds at least one button, so front() exists; the first button is the one
    // Enter presses.
    gtk_dialog_set_default_response(GTK_DIALOG(box), buttons.front().result);
    int response = RunGtkDialog(box, owner);
    // The Windows results are used directly as GTK response ids. They are positive while GTK's own
    // are negative, so closing the box matches no button and falls through to closed.
    for (const Button& b : buttons)
        if (b.result == response)
            return response;
    return closed;
}
