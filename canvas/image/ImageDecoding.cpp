/*
 * Holds the pixel limit shared by the decoders, and their common steps for opening files and
 * reporting failures. Opened files travel in an owning pointer, so each return path of a decoder
 * closes them.
 */
#include "canvas/image/ImageDecoding.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "core/TExecutionLog.h"
#include "core/VFile.h"

namespace {
uint64_t pixelLimit = kMaxImagePixels;
}

uint64_t ImagePixelLimit() {
    return pixelLimit;
}
void SetImagePixelLimit(uint64_t limit) {
    pixelLimit = limit != 0 ? limit : kMaxImagePixels;
}

void WriteOpenError(std::ostream& errors, const char* path) {
    const int error = errno;
    errors << "Error opening '" << path << "': " << strerror(error);
}

void LogImageLibraryMessage(const char* source, const char* text) noexcept {
    // Building the string can throw, and an exception leaving a noexcept function would end the
    // program.
    try {
        if (ExecutionLog && ExecutionLog->IsOpen())
            ExecutionLog->Write((std::string(source) + ": " + text).c_str());
    } catch (...) {
        // Out of memory while logging: the message is lost, the caller carries on.
    }
}

void VFileCloser::operator()(VFile* file) const {
    VFile::Close(file);
}

VFilePtr OpenImageFile(const char* path, TAttachmentProvider* provider, std::ostream& errors) {
    // The failure text must follow the open directly, because it depends on errno.
    VFilePtr file(VFile::Open(path, "rb", provider));
    if (!file)
        WriteOpenError(errors, path);
    return file;
}
