/*
 * Reads an RTF file through a converter into the text the object owns. LoadWith resets the device
 * state, converts by way of ReadFile, and on failure replaces the result with a text made of the
 * collected messages.
 */
#include "canvas/text/TR2DTTextFile.h"

#include "canvas/text/TR2DTText.h"
#include "canvas/text/TSimpleIStreamBigFile.h"
#include "core/ReportPath.h"
#include "core/TCrc32.h"
#include "core/TWinFile.h"

bool TR2DTTextFile::ReadFile(TR2DTText& conv, const char* fileName, TDTText* text, std::ostream& errors) {
    TWinFile file;
    file.Open(ResolveReportPath(fileName).c_str(),
              TWinFile::ModeOpenExisting | TWinFile::ModeRead | TWinFile::ModeShareRead);
    TSimpleIStreamBigFile in(&file);
    const bool ok = conv.Convert(&in, text, errors);
    file.Close();
    return ok;
}

void TR2DTTextFile::LoadWith(TR2DTText& conv, const char* fileName, const std::function<void()>& reset,
                             const ErrorFormatMaker& errorFormat) {
    reset();
    text_.Clear();
    fileName_ = fileName ? fileName : "";
    key_ = TCrc32::Of(fileName_.c_str());
    TStr errorText;
    bool ok;
    {
        TStrStream errors(&errorText);
        ok = ReadFile(conv, fileName_.c_str(), &text_, errors);
    }
    if (ok)
        return;
    // Removes what the failed conversion left behind. This has to come before errorFormat, which
    // may create a font that a later reset would delete.
    reset();
    text_.Clear();
    TStrStream errors(&errorText);
    TDTFormat* format = errorFormat(errors);
    if (!format)
        return;
    const int index = text_.AddFormat(format, true);
    text_.AppendText(errorText.c_str(), index);
}
