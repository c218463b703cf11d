// TR2DTTextFile: one RTF file read once into an owned VovoDezi text: what an RTF cache holds.
//
// Contract:
// - Load(fileName) reads the file and converts it into DTText(); a file that cannot be opened, is not RTF
//   or cannot be converted leaves instead a text of one format that shows the messages. Load never
//   throws for a bad file and never leaves a half-converted text.
// - FileName() is the name as given and Key() its CRC-32 (names differing in case are different files);
//   the name is resolved for the disk the way every report-given name is (core/ReportPath.h).
// - LoadWith is the reading half shared by the device classes: `conv` converts, `errorFormat` makes the
//   format of the error text (given the error stream; null when it cannot, which leaves the text empty).
#pragma once

#include "canvas/text/TDTText.h"
#include "core/TStr.h"

#include <cstdint>
#include <functional>
#include <ostream>

class TDTFormat;
class TR2DTText;

class TR2DTTextFile {
public:
    virtual ~TR2DTTextFile() = default;
    virtual void Load(const char* fileName) = 0;

    const TDTText& DTText() const { return text_; }
    TDTText& DTText() { return text_; }
    const TStr& FileName() const { return fileName_; }
    uint32_t Key() const { return key_; }

    // Opens the file (read, shared for reading) and converts it into text; false with the messages on
    // errors when it is unreadable or not convertible.
    static bool ReadFile(TR2DTText& conv, const char* fileName, TDTText* text, std::ostream& errors);

protected:
    using ErrorFormatMaker = std::function<TDTFormat*(std::ostream& errors)>;
    // `reset` puts the converter (and whatever the device keeps per conversion) back to its start.
    void LoadWith(TR2DTText& conv, const char* fileName, const std::function<void()>& reset,
                  const ErrorFormatMaker& errorFormat);

private:
    TDTText text_;
    TStr fileName_;
    uint32_t key_ = 0;
};
