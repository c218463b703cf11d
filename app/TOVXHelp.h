// TOVXHelp: the usage dialog 135 ("Orvex Help"): a message (the invalid command, or nothing) followed by
// the usage text of the command line in a read-only edit, and a Close button.
//
// Contract:
// - Made with its message; DoModal(resHelp, nullptr) shows it without owner (-1 when no dialog can be
//   shown). The text fills control 1013 when the dialog starts.
// - ShowUsageHelp is the usage sink of the interactive program (TOVXCommandLine::SetUsageSink): unless
//   the run is silent it shows the dialog and writes the text to the error log; a silent run, or one
//   that cannot show the dialog, gets WriteUsageText (the error log and, unless silent, stderr). So a
//   silent run never shows a dialog for its command line.
#pragma once

#include "app/ui/TKIVModalDialog.h"
#include "core/TStr.h"

class TOVXHelp : public TKIVModalDialog {
public:
    explicit TOVXHelp(const TStr& message) : text_(message) {}
    void OnInit() override;
    // The message and the usage text, CR LF line ends, as the dialog shows them.
    TStr Text() const;

private:
    TStr text_;
};

void ShowUsageHelp(const TStr& message);
