#include "app/TOVXHelp.h"

#include "app/TOVXCommandLine.h"
#include "app/ui/OrvexResources.h"
#include "core/TExecutionLog.h"

TStr TOVXHelp::Text() const {
    TStr text(text_.c_str());
    text += UsageText();
    return text;
}

void TOVXHelp::OnInit() {
    SetDlgItemTextA(Handle(), ctlHelpText, Text().c_str());
}

void ShowUsageHelp(const TStr& message) {
    if (!(ExecutionLog && ExecutionLog->IsSilent())) {
        TOVXHelp help(message);
        if (help.DoModal(resHelp, nullptr) != -1) {
            if (ExecutionLog) {
                TStr text = help.Text();
                text.ReplaceAll("\r\n", "\n");
                ExecutionLog->Write(text.c_str());
            }
            return;
        }
    }
    WriteUsageText(message);
}
