// Texts of Win32 error codes, for the failure messages of the device, printer, file and window code.
//
// Contract:
// - Win32ErrorText gives "SYMBOL: message" for every code of the program's table (core/Win32ErrorTable.inc)
//   and "Unknown error" for any other code. The text is static: never freed, valid for the whole run.
// - LastErrorText is Win32ErrorText of the calling thread's last error (platform/WinError.h), or, when the
//   failure came with words of its own (SetLastErrorWithMessage), "SYMBOL: " and those words. Take it
//   right after the failed call, before anything else can change the last error; the text stays valid
//   until the thread's next LastErrorText.
#pragma once

#include <cstdint>

const char* Win32ErrorText(uint32_t code);
const char* LastErrorText();
