// FontconfigFile: the file fontconfig picks for a pattern ("Liberation Sans", "Liberation Sans:style=Bold"),
// so tests compare the program's fonts with the very file FreeType reads. "" when nothing matches.
//
// Contract: header-only; the caller links fontconfig.
#pragma once

#include <fontconfig/fontconfig.h>
#include <string>

inline std::string FontconfigFile(const char* query) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    std::string path;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<char*>(file);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}
