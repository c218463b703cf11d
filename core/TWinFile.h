// TWinFile: a Win32 file handle with the name it was opened with (the large-file input of the RTF reader).
//
// Contract:
// - Owns its handle: Close, a new Open and the destructor close it. Not copyable.
// - Open's mode packs the disposition in the low byte (ModeCreateNew .. ModeTruncateExisting) with the
//   access and share bits above it; without ModeWrite and ModeRead it opens for both.
// - A failed Open leaves the file closed but keeps the name; the caller asks IsOpen and then
//   LastErrorText (core/Win32ErrorText.h) for the reason.
#pragma once

#include <cstdint>

#include "core/TStr.h"
#include "platform/WinTypes.h"

class TWinFile {
public:
    static constexpr int32_t ModeCreateNew = 1;
    static constexpr int32_t ModeCreateAlways = 2;
    static constexpr int32_t ModeOpenExisting = 3;
    static constexpr int32_t ModeOpenAlways = 4;
    static constexpr int32_t ModeTruncateExisting = 5;
    static constexpr int32_t ModeWrite = 0x100;
    static constexpr int32_t ModeRead = 0x200;
    static constexpr int32_t ModeShareRead = 0x400;

    TWinFile() = default;
    ~TWinFile();
    TWinFile(const TWinFile&) = delete;
    TWinFile& operator=(const TWinFile&) = delete;

    void Open(const char* name, int32_t mode);
    bool IsOpen() const;
    // The number of bytes read: n, or fewer at the end of the file or on a read error; 0 when closed.
    int32_t Read(void* buffer, int32_t n);
    void Close();

    const TStr& Name() const { return name_; }
    HANDLE Handle() const { return handle_; }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    TStr name_;
};
