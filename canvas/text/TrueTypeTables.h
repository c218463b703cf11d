// CheckTrueTypeTables: whether the tables of a TrueType file agree with each other and with the file as
// far as the PDF library's TrueType loader takes them on trust, and what is wrong when they do not.
//
// Contract:
// - Reads through FontBytes (canvas/text/TrueTypeNames.h); numbers are big-endian, and every offset,
//   count and length is checked against the file's size in 64 bits before it is used.
// - True when libharu may load the file; false with `error` saying the first check that failed, for
//   example "hhea numberOfHMetrics 65535 exceeds maxp numGlyphs 3". The loader allocates by one table's
//   count and fills by another's, reads fixed fields without looking at the table's length, and looks
//   glyphs up by the ids the character map gives, so these must hold:
//   - the table directory and every table lie within the file; head, hhea, maxp, hmtx, loca, glyf, cmap
//     and OS/2 are there (cvt, fpgm and prep, which an embedded font copies, may be missing);
//   - head has its 54 bytes, a units per em other than 0, and a loca format of 0 or 1; maxp has numGlyphs
//     (at least 1); hhea has its 36 bytes and 1 to numGlyphs long horizontal metrics, all of which, and a
//     side bearing for each further glyph, are in hmtx; loca has numGlyphs + 1 ascending offsets within
//     glyf; OS/2 has the fields of its version (78, 86 or 96 bytes); post, when there, its 32 bytes;
//   - cmap is version 0 with a subtable the loader uses (Windows Unicode format 4, else Macintosh Roman
//     format 0, else Unicode BMP format 4), within the file; a format 4 subtable has segments, ends with
//     the segment at 0xFFFF, and holds what its segments point at; every character of Windows-1252 maps
//     to a glyph below numGlyphs (or to none).
// - Nothing is kept; the file is read once, table by table.
#pragma once

#include <string>

class FontBytes;

bool CheckTrueTypeTables(FontBytes& bytes, std::string* error);
