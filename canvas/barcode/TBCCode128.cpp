/*
 * Turns a text into Code 128 symbol values, and those values into bars and labels. AddControlChars
 * chooses the sets and packs one value per byte with CodeByte; CharPattern and CharText unpack
 * that encoded text with CodeValue. A value reads differently in sets A, B and C, so CharText
 * needs the set letters that ComputeSetLetters derives by replaying the switches. They are
 * computed once and kept until Clear, which must therefore run before CharText is asked about
 * another text.
 */
#include "canvas/barcode/TBCCode128.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// ISO/IEC 15417: bar, space, bar, space, bar, space widths in modules, for the values 0 to 106.
constexpr const char* WidthTable[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213",  "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122",  "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221",  "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313",  "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321",  "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121",  "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421",  "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114",  "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212",  "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311",  "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

constexpr const char* ControlNames[32] = {
    "[NUL]", "[SOH]", "[STX]", "[ETX]", "[EOT]", "[ENQ]", "[ACK]", "[BEL]", "[BS]",  "[HT]",  "[LF]",
    "[VT]",  "[FF]",  "[CR]",  "[SO]",  "[SI]",  "[DLE]", "[DC1]", "[DC2]", "[DC3]", "[DC4]", "[NAK]",
    "[SYN]", "[ETB]", "[CAN]", "[EM]",  "[SUB]", "[ESC]", "[FS]",  "[GS]",  "[RS]",  "[US]",
};

enum class Set { None, A, B, C };

// Bytes that want set A: the control characters and 0x80 (NUL). Everything else, the FNC bytes too,
// can stay in set B.
bool WantsSetA(unsigned char c) {
    return c < 0x20 || c == 0x80;
}

// Characters with a value in set B only. 0x7F is left out and ends up refused by ValueIn.
bool IsLowerRange(unsigned char c) {
    return c >= 0x60 && c <= 0x7E;
}

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// The value of an input byte in set A or B, or -1.
int ValueIn(Set set, unsigned char c) {
    // FNC1 to FNC3 have the same value in both sets. FNC4 takes the value that would switch to the
    // set already in use, which is free there.
    switch (c) {
    case 0x81:
        return TBCCode128::FNC1;
    case 0x82:
        return TBCCode128::FNC2;
    case 0x83:
        return TBCCode128::FNC3;
    case 0x84:
        return set == Set::A ? TBCCode128::CODE_A : TBCCode128::CODE_B; // FNC4
    default:
        break;
    }
    if (set == Set::A) {
        // Control characters follow the 64 printable ones: 0x01 becomes 65 and 0x1F becomes 95,
        // while 0x80 fills the 64 left for NUL.
        if (c >= 0x01 && c <= 0x1F)
            return c + 64;
        if (c >= 0x20 && c <= 0x5F)
            return c - 32;
        if (c == 0x80)
            return 64;
    } else if (set == Set::B) {
        if (c >= 0x20 && c <= 0x7E)
            return c - 32;
    }
    return -1;
}

// The human-readable label of a value in a set.
std::string Label(char set, int v) {
    if (set == 'C') {
        // Digit pairs keep their leading zero: 7 gives "07".
        if (v < 100)
            return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
        switch (v) {
        case 100:
            return "<B>";
        case 101:
            return "<A>";
        case 102:
            return "[F1]";
        case 105:
            return "<c>";
        case 106:
            return "<x>";
        default:
            return "";
        }
    }
    if (set == 'A') {
        if (v < 64)
            return std::string(1, static_cast<char>(v + 32));
        if (v < 96)
            return ControlNames[v - 64];
    } else {
        if (v < 95)
            return std::string(1, static_cast<char>(v + 32));
        if (v == 95)
            return "[DEL]";
    }
    switch (v) {
    case 96:
        return "[F3]";
    case 97:
        return "[F2]";
    case 98:
        return "<SH>";
    case 99:
        return "<C>";
    case 100:
        return set == 'A' ? "<B>" : "[F4]";
    case 101:
        return set == 'A' ? "[F4]" : "<A>";
    case 102:
        return "[F1]";
    case 103:
        return set == 'A' ? "<a>" : "";
    case 104:
        return set == 'B' ? "<b>" : "";
    case 106:
        return "<x>";
    default:
        return "";
    }
}

} // namespace

char TBCCode128::CodeByte(int value) {
    // Subtracting 94 maps 95 to 1 and 106 to 12. No byte is 0, which the strlen calls on the
    // encoded text rely on. The range of value is not checked.
    return static_cast<char>(value < 95 ? value + 32 : value - 94);
}

int TBCCode128::CodeValue(unsigned char code) {
    if (code >= 32 && code < 32 + 95)
        return code - 32;
    if (code >= 1 && code <= 12)
        return code + 94;
    return -1;
}

const char* TBCCode128::Widths(int value) {
    return value >= 0 && value <= STOP ? WidthTable[value] : "";
}

void TBCCode128::Clear() {
    TBCAlternateCoder::Clear();
    // Both fields must be reset together, or the next CharText would label a new text with the
    // sets of the old one.
    setLetters_ = "";
    lettersDone_ = false;
}

TStr TBCCode128::CharPattern(unsigned char code) {
    int v = CodeValue(code);
    if (v < 0)
        return "";
    TStr letters;
    const char* widths = WidthTable[v];
    // Even positions are bars, odd ones spaces, so value 0, "212222", gives "bbsbbssbbss", 11
    // modules.
    for (int k = 0; widths[k]; ++k)
        for (int m = 0; m < widths[k] - '0'; ++m)
            letters.AppendChar(k % 2 == 0 ? 'b' : 's');
    return letters;
}

// Walks the text once, keeping the current set. "12345" becomes START_C (105), 12, 34, CODE_B
// (100), 21 for the "5", check 54 and STOP (106).
TStr TBCCode128::AddControlChars(const char* text, int mode, bool* ok) {
    std::vector<int> codes;
    Set set = Set::None;
    // A refused byte clears ok and adds no code, but the loop goes on and a text is still
    // returned. Nothing here sets ok to true, so the caller must do that beforehand.
    auto emitIn = [&](Set in, unsigned char c) {
        int v = ValueIn(in, c);
        if (v < 0)
            *ok = false;
        else
            codes.push_back(v);
    };
    // The first choice of a set emits a start code, later ones a CODE value. Both arrays are
    // indexed by Set, so they must keep the order of its enumerators.
    auto switchTo = [&](Set to) {
        static constexpr int Start[] = {0, START_A, START_B, START_C};
        static constexpr int Code[] = {0, CODE_A, CODE_B, CODE_C};
        codes.push_back(set == Set::None ? Start[static_cast<int>(to)] : Code[static_cast<int>(to)]);
        set = to;
    };

    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t len = std::strlen(text);
    size_t p = 0;
    while (p < len) {
        size_t n = len - p;
        if (n >= 2 && IsDigit(s[p]) && IsDigit(s[p + 1])) {
            // Entering set C costs one code, so four digits take three codes instead of four. Once
            // in C, two digits are enough to stay.
            if (set != Set::C && n >= 4 && IsDigit(s[p + 2]) && IsDigit(s[p + 3]))
                switchTo(Set::C);
            if (set == Set::C) {
                codes.push_back((s[p] - '0') * 10 + (s[p + 1] - '0'));
                p += 2;
                continue;
            }
            if (set == Set::None)
                switchTo(Set::B);
            emitIn(set, s[p]);
            p += 1;
            continue;
        }
        unsigned char c = s[p];
        bool last = p + 1 == len;
        unsigned char next = last ? 0 : s[p + 1];
        if (set == Set::A) {
            if (!IsLowerRange(c)) {
                emitIn(Set::A, c);
            } else {
                // SHIFT covers one code only, so it is used when the next byte needs set A again.
                // From A, "a" before 0x01 gives SHIFT, 65; "a" before "b" gives CODE_B, 65, 66.
                if (last || !WantsSetA(next))
                    switchTo(Set::B);
                else
                    codes.push_back(SHIFT);
                emitIn(Set::B, c);
            }
        } else if (set == Set::B) {
            if (!WantsSetA(c)) {
                emitIn(Set::B, c);
            } else {
                if (last || !IsLowerRange(next))
                    switchTo(Set::A);
                else
                    codes.push_back(SHIFT);
                emitIn(Set::A, c);
            }
        } else {
            // Reached for the first byte, or when set C meets anything but a digit pair.
            switchTo(WantsSetA(c) ? Set::A : Set::B);
            emitIn(set, c);
        }
        p += 1;
    }
    // An empty text still gets a start code, so that the symbol is a valid empty Code 128.
    if (set == Set::None)
        switchTo(Set::B);
    if (!(mode & bcmNoCheck)) {
        // The start code counts once and each later code by its position: for "12345", 105 + 12 +
        // 2*34 + 3*100 + 4*21 = 569, and 569 mod 103 is 54.
        long sum = codes[0];
        for (size_t i = 1; i < codes.size(); ++i)
            sum += static_cast<long>(i) * codes[i];
        codes.push_back(static_cast<int>(sum % 103));
    }
    codes.push_back(STOP);

    TStr encoded = "";
    for (int v : codes)
        encoded.AppendChar(CodeByte(v));
    return encoded;
}

void TBCCode128::ComputeSetLetters(const char* text) {
    lettersDone_ = true;
    setLetters_ = "";
    size_t len = std::strlen(text);
    if (len < 2)
        return;
    int first = CodeValue(static_cast<unsigned char>(text[0]));
    if (first < START_A || first > START_C || CodeValue(static_cast<unsigned char>(text[len - 1])) != STOP)
        return;
    char current = static_cast<char>('A' + (first - START_A));
    std::string letters(1, current);
    bool shifted = false; // the next code only is read in the other of A and B
    for (size_t i = 1; i < len; ++i) {
        int v = CodeValue(static_cast<unsigned char>(text[i]));
        char readIn = shifted ? (current == 'A' ? 'B' : 'A') : current;
        // Recorded before the value is interpreted, so a switch code belongs to the set it is read
        // in and only later codes use the new one.
        letters += readIn;
        shifted = false;
        if (i == len - 1)
            break;
        // In set C, 98 and 99 are digit pairs, hence the tests that keep them from acting as SHIFT
        // or CODE_C.
        if (v == SHIFT && readIn == current && current != 'C')
            shifted = true;
        else if (v == CODE_A && readIn != 'A')
            current = 'A';
        else if (v == CODE_B && readIn != 'B')
            current = 'B';
        else if (v == CODE_C && readIn != 'C')
            current = 'C';
    }
    setLetters_ = letters.c_str();
}

TStr TBCCode128::CharText(const char* text, int position, int mode) {
    if (!lettersDone_)
        ComputeSetLetters(text);
    int n = static_cast<int>(std::strlen(text));
    // The code before STOP is the check value, which would otherwise show up as data.
    if (position == n - 2 && !(mode & (bcmNoCheck | bcmTextPerChar)))
        return "";
    // Also ends the call when the letters are empty, before they are indexed.
    if (position >= setLetters_.Length())
        return "";
    int v = CodeValue(static_cast<unsigned char>(text[position]));
    std::string label = Label(setLetters_.c_str()[position], v);
    // A single character is data, even "<" itself; longer labels starting with "<" are start,
    // stop, shift and set changes.
    if ((mode & bcmTextPerChar) || label.size() == 1 || label.empty() || label[0] != '<')
        return TStr(label.c_str());
    return "";
}
