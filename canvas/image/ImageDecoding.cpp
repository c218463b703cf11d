#include "canvas/image/ImageDecoding.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "core/TExecutionLog.h"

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

void LogImageLibraryMessage(const char* library, const char* text) noexcept {
    try {
        if (ExecutionLog && ExecutionLog->IsOpen())
            ExecutionLog->Write((std::string(library) + " error: " + text).c_str());
    } catch (...) {
        // Out of memory while logging: the message is lost, the caller carries on.
    }
}
