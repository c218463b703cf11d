// TPDFTempFile: a temporary file that exists for one image conversion.
//
// Contract: the constructor creates a new empty file with mkstemps in $TMPDIR (then TEMP, TMP, /tmp),
// named ORVEXPDF<pid>-XXXXXX<suffix>; the destructor removes it, whatever happened in between, so no
// path leaves it behind; while it exists it is listed with the run's temporary files, which a run stopped
// by a signal removes (core/TemporaryFiles.h). Path() is empty when the file could not be created (the
// caller reports it).
#pragma once

#include <string>

class TPDFTempFile {
public:
    explicit TPDFTempFile(const char* suffix);
    ~TPDFTempFile();
    TPDFTempFile(const TPDFTempFile&) = delete;
    TPDFTempFile& operator=(const TPDFTempFile&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    int ticket_ = -1;
};
