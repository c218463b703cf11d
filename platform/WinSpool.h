// Printer settings: the DEVMODE field bits, orientations and paper codes the printer code reads and sets.
//
// Contract: header-only constants with the Windows values (they are stored in DEVMODEA, platform/WinGdi.h,
// and compared with what a driver reports), so never renumber them.
#pragma once

#include "platform/WinGdi.h" // DEVMODEA, the orientation and paper-size field bits

// The other dmFields bits: which DEVMODEA fields hold a value.
constexpr DWORD DM_SCALE = 0x00000010;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr DWORD DM_DEFAULTSOURCE = 0x00000200;
constexpr DWORD DM_PRINTQUALITY = 0x00000400;
constexpr DWORD DM_COLOR = 0x00000800;
constexpr DWORD DM_DUPLEX = 0x00001000;
constexpr DWORD DM_YRESOLUTION = 0x00002000;
constexpr DWORD DM_TTOPTION = 0x00004000;
constexpr DWORD DM_COLLATE = 0x00008000;
constexpr DWORD DM_FORMNAME = 0x00010000;

// The paper codes the program names itself (the whole list of names is PaperSizeFromName's).
constexpr SHORT DMPAPER_LETTER = 1;
constexpr SHORT DMPAPER_LEGAL = 5;
constexpr SHORT DMPAPER_EXECUTIVE = 7;
constexpr SHORT DMPAPER_A3 = 8;
constexpr SHORT DMPAPER_A4 = 9;
constexpr SHORT DMPAPER_A5 = 11;
constexpr SHORT DMPAPER_B4 = 12;
constexpr SHORT DMPAPER_B5 = 13;
constexpr SHORT DMPAPER_LAST = 118;
