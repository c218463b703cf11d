// The Unicode code point of a Windows-1252 byte: for the GDI text functions (glyphs and widths of the
// ...A calls) and for libharu's width queries (its widths are by code point; the text itself goes to
// libharu as the report's bytes with the CP1252 encoder).
//
// Utf8FromCp1252 converts a whole text of the program's bytes for the libraries that speak UTF-8 (the
// toolkit, the print scheduler).
//
// Contract: 0x00..0x7F and 0xA0..0xFF map to themselves; 0x80..0x9F map as Windows-1252 does, its five
// unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) to themselves.
#pragma once

#include <cstdint>
#include <string>

uint16_t Cp1252ToUnicode(uint8_t byte);
// The Windows-1252 byte of a code point, '?' for one the code page does not have (for texts whose cells
// hold code points). Codes 0..255 outside 0x80..0x9F, and the five unassigned bytes, map to themselves.
uint8_t UnicodeToCp1252(uint16_t code);
// A terminated Windows-1252 text (null: "") in UTF-8.
std::string Utf8FromCp1252(const char* text);
