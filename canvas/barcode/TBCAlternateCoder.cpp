/*
 * Turns a text into bar groups in two stages: AddControlChars completes it with its control
 * characters, then EncodeRaw looks up a pattern for each character and adds a group. Raw text
 * skips the first stage. The free functions help symbologies to build patterns and to number
 * characters by table position. A failure in either stage clears the groups.
 */
#include "canvas/barcode/TBCAlternateCoder.h"

#include <cstring>
#include <string>

TStr BCElementLetters(const char* elements) {
    TStr letters;
    for (int k = 0; elements[k]; ++k) {
        bool wide = elements[k] == '1';
        // Position decides bar or space, the digit its width: "010" becomes "bSb".
        letters.AppendChar(k % 2 == 0 ? (wide ? 'B' : 'b') : (wide ? 'S' : 's'));
    }
    return letters;
}

int BCIndexIn(const char* table, unsigned char c) {
    // strchr would find the table's terminator for 0 and return a position past the last
    // character.
    if (c == 0)
        return -1;
    const char* p = std::strchr(table, c);
    return p ? static_cast<int>(p - table) : -1;
}

TStr BCAddStartCheckStop(const TBCCharTable& table, const char* text, int mode, bool* ok) {
    std::string s(1, table.start);
    int sum = 0;
    for (const char* p = text; *p; ++p) {
        int v = BCIndexIn(table.chars, static_cast<unsigned char>(*p));
        // ok is only ever cleared here, so the caller must set it to true first. The loop still
        // finishes, and the caller discards the text.
        if (v < 0 || v >= table.dataCount)
            *ok = false;
        else
            sum += v;
        s += *p;
    }
    if (!(mode & bcmNoCheck))
        s += table.chars[table.check(sum)];
    s += table.stop;
    return TStr(s.c_str());
}

bool TBCAlternateCoder::Encode(const char* text, bool raw, int mode) {
    if (raw)
        return EncodeRaw(text, mode);
    bool ok = true;
    TStr full = AddControlChars(text, mode, &ok);
    if (!ok) {
        Clear();
        return false;
    }
    return EncodeRaw(full.c_str(), mode);
}

bool TBCAlternateCoder::EncodeRaw(const char* text, int mode) {
    Clear();
    for (int i = 0; text[i]; ++i) {
        std::string pattern = i > 0 ? "i" : "";
        pattern += CharPattern(static_cast<unsigned char>(text[i])).c_str();
        // Without a pattern only the gap "i", or nothing for the first character, is left, which
        // is shorter than two letters.
        if (pattern.size() < 2) {
            Clear();
            return false;
        }
        AddGroup(pattern.c_str(), CharText(text, i, mode).c_str());
    }
    return true;
}

TStr TBCAlternateCoder::CharText(const char* text, int position, int mode) {
    TStr s = "";
    s.AppendChar(text[position]);
    return s;
}
