// TBCAlternateCoder: the linear coders whose characters are coded one by one (Codabar, Code 39, Code 128).
//
// Contract: Encode adds the start, stop and check characters (AddControlChars) unless the text is raw,
// then makes one group per character: an "i" gap before every character but the first, then the
// character's pattern, with CharText as its text. It returns false, and leaves no groups, when any
// character has no pattern or AddControlChars refuses the text: a symbol that silently drops a character
// would scan as other data.
#pragma once

#include "canvas/barcode/TBCBarSet.h"

class TBCAlternateCoder : public TBCBarSet {
public:
    bool Encode(const char* text, bool raw, int mode) override;

    // Groups from text as it is (control characters included).
    virtual bool EncodeRaw(const char* text, int mode);
    // The human-readable text of the character at position; by default the character itself.
    virtual TStr CharText(const char* text, int position, int mode);
    // The pattern letters of one character; empty when it has none.
    virtual TStr CharPattern(unsigned char c) = 0;
    // The text with its start, stop and check characters; *ok false when a character of text cannot be
    // coded as data.
    virtual TStr AddControlChars(const char* text, int mode, bool* ok) = 0;
};

// Expands a pattern of "0" (narrow) and "1" (wide) elements into letters: even elements are bars ("b",
// "B"), odd elements spaces ("s", "S").
TStr BCElementLetters(const char* elements);
// The position of c in a table of characters (its value in the symbologies that number their
// characters that way), or -1; never matches the table's terminator.
int BCIndexIn(const char* table, unsigned char c);

// A symbology whose characters are numbered by their place in a table, with a start, a stop and a check
// character computed from the sum of the data values (Codabar, Code 39).
struct TBCCharTable {
    const char* chars;     // every character with a pattern, data characters first (value = index)
    int dataCount;         // how many of them may stand in the data
    char start;            // added before the data
    char stop;             // added last
    int (*check)(int sum); // the check value from the sum of the data values
};
// start + text + the check character (not with bcmNoCheck) + stop; *ok false when a character of text
// is no data character of the table.
TStr BCAddStartCheckStop(const TBCCharTable& table, const char* text, int mode, bool* ok);
