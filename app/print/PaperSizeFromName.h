// PaperSizeFromName: the DMPAPER code of a paper name, as the /papersize option gives it.
//
// Contract: the 118 names are the DMPAPER constant names without their "DMPAPER_" prefix ("A4",
// "LETTER", "ENV_10", ...), codes 1 to 118, compared without regard to ASCII case; an unknown or null
// name gives -1. Pure function, no state.
#pragma once

int PaperSizeFromName(const char* name);
