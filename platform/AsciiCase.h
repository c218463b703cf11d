// AsciiCase: the case folding of the C run-time's strlwr/stricmp, which the program relies on wherever a
// name is found without regard to case: registry keys and values, report keys, attachment names and
// their hashes (through TStr::ToLower), file names given in another case.
//
// AsciiHexDigit reads one hexadecimal digit the same way, for the text forms that store bytes as hex.
//
// Contract: only 'A'..'Z' change ('a'..'z' in AsciiUpper), so Windows-1252 letters above 0x7F compare as
// they are, whatever the user's locale. It lives in the platform layer so that the registry and
// everything above share it.
#pragma once

inline char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The other way, as strupr does: only 'a'..'z' change.
inline char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// -1, 0 or 1 comparing the unsigned bytes after folding both to lower case, as stricmp does.
inline int AsciiCaseCompare(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(AsciiLower(*a));
        unsigned char cb = static_cast<unsigned char>(AsciiLower(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

// The value of one hexadecimal digit of either case, or -1 for any other character.
inline int AsciiHexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
