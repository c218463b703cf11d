/*
 * Keeps the formatting state of an RTF document as a stack with one entry per group it accepts.
 * OpenGroup copies the top state and applies the group's first word to the copy, ControlWord
 * changes the top entry, and CloseGroup drops it, which brings back the outer formatting.
 * Characters go to the derived class through Text, which reads the top state with CurrentState. A
 * version number grows with these changes, so the derived class can tell when something it worked
 * out from the state is out of date.
 */
#include "canvas/text/TRTFText.h"

namespace {

const char* const NotRtf = "Error: not a RTF file";

// A switch word without a number turns the property on: \b and \b1 give true, \b0 gives false.
bool On(int32_t parameter) {
    return parameter == TRTFParser::NoParameter || parameter != 0;
}

// The name of a font of the table, or null when there is no such font or it has no name.
const TStr* FontName(const TRTFFontSet& fonts, int32_t number) {
    const TRTFFont* font = fonts.Find(number);
    return font && font->Name().Length() > 0 ? &font->Name() : nullptr;
}

// Destinations whose content is not text of the document: their groups are skipped.
bool SkippedGroup(const TStr& word, bool starred) {
    return starred || word == "info" || word == "stylesheet" || word == "colortbl" || word == "pict" ||
           word == "object" || word == "objdata";
}

} // namespace

TRTFCharFormat& TRTFCharFormat::operator=(const TRTFCharFormat& other) {
    bold = other.bold;
    italic = other.italic;
    underline = other.underline;
    fontName = other.fontName.IsNull() ? TStr() : other.fontName;
    size = other.size;
    return *this;
}

// The font name is filled in on first use, not when the state is made, so a font table read in
// between can still supply it. The pointer leads into states_ and must not be kept across a group
// start or end.
TRTFState* TRTFText::CurrentState() {
    if (states_.empty())
        return nullptr;
    TRTFState* state = &states_.back();
    if (state->charFormat.fontName.IsNull()) {
        const TStr* name = FontName(fonts_, 0);
        state->charFormat.fontName = name ? *name : TStr("Arial");
    }
    return state;
}

TRTFInterpreterGroup* TRTFText::OpenGroup(const TStr& word, int32_t parameter, bool starred) {
    if (!rtfSeen_) {
        if (!(word == "rtf")) {
            Error(NotRtf);
            return nullptr;
        }
        rtfSeen_ = true;
    } else if (word == "fonttbl") {
        CurrentState(); // the font name of the state around the table is fixed now
        // No state is pushed for the table. The parser sends the matching CloseGroup to fonts_,
        // not to this object, so the stack stays balanced.
        return &fonts_;
    } else if (SkippedGroup(word, starred)) {
        return nullptr;
    }
    const TRTFState* current = CurrentState();
    // The conditional makes a temporary copy first, so growing the vector cannot disturb the state
    // being copied.
    states_.push_back(current ? *current : TRTFState());
    ++stateVersion_;
    // Applied after the push, so the word acts on the copy: in {\b x} y only x is bold.
    ControlWord(word, parameter);
    return this;
}

void TRTFText::CloseGroup() {
    if (!states_.empty())
        states_.pop_back();
    // The version goes up even though an older state returns; a reader that compares versions must
    // not take the inner group's result for the outer one.
    ++stateVersion_;
}

bool TRTFText::OpenDeepGroup(const TStr& word, int32_t parameter, bool starred) {
    // A font table is refused here because its entries need handlers of their own, which groups at
    // this depth do not get.
    if (!rtfSeen_ || word == "fonttbl" || SkippedGroup(word, starred))
        return false;
    DeepControlWord(word, parameter);
    return true;
}

void TRTFText::DeepControlWord(const TStr& word, int32_t) {
    TextMark(word);
}

bool TRTFText::TextMark(const TStr& word) {
    if (word == "par")
        Text(10);
    else if (word == "tab")
        Text(9);
    else
        return false;
    return true;
}

void TRTFText::ControlWord(const TStr& word, int32_t parameter) {
    // Tested before the version changes, so line ends and tabs inside a run do not force a new
    // format lookup.
    if (TextMark(word))
        return;
    ++stateVersion_; // any other word may change the state (or the page settings)
    struct PageWord {
        const char* word;
        int32_t TRTFPageSettings::*field;
    };
    static const PageWord pageWords[] = {
        {"paperw", &TRTFPageSettings::paperWidth}, {"paperh", &TRTFPageSettings::paperHeight},
        {"margl", &TRTFPageSettings::marginLeft},  {"margr", &TRTFPageSettings::marginRight},
        {"margt", &TRTFPageSettings::marginTop},   {"margb", &TRTFPageSettings::marginBottom},
    };
    for (const PageWord& p : pageWords) {
        if (word == p.word) {
            page_.*p.field = parameter;
            return;
        }
    }
    TRTFState* state = CurrentState();
    // No state exists for a word that comes outside every accepted group; it has nothing to act
    // on.
    if (!state)
        return;
    TRTFCharFormat& cf = state->charFormat;
    if (word == "pard") {
        *state = TRTFState();
    } else if (word == "plain") {
        // The font name becomes null again, so the next CurrentState chooses font 0 or "Arial".
        cf = TRTFCharFormat();
    } else if (word == "b") {
        cf.bold = On(parameter);
    } else if (word == "i") {
        cf.italic = On(parameter);
    } else if (word == "ul") {
        cf.underline = On(parameter);
    } else if (word == "ulnone") {
        cf.underline = false;
    } else if (word == "fs") {
        // NoParameter is the largest int32, so it must be caught before the cap, or a bare \fs
        // would give 3276 instead of 24. \fs0 also gives 24, and \fs5000 gives 3276.
        if (parameter == TRTFParser::NoParameter || parameter <= 0)
            cf.size = TRTFCharFormat::DefaultSize;
        else
            cf.size = parameter > MaxFontSize ? MaxFontSize : parameter;
    } else if (word == "f") {
        // A number that is not in the table, or whose entry has no name, leaves the current font
        // as it is.
        if (const TStr* name = FontName(fonts_, parameter))
            cf.fontName = *name;
    } else if (word == "ql") {
        state->alignment = 0;
    } else if (word == "qc") {
        state->alignment = 1;
    } else if (word == "qr") {
        state->alignment = 2;
    } else if (word == "qj") {
        state->alignment = 3;
    } else if (word == "tx") {
        // Stops past the 64th are dropped, which limits their share of a format key to 256 bytes.
        if (state->tabStops.size() < MaxTabStops)
            state->tabStops.push_back(parameter);
    } else if (word == "deftab") {
        state->defaultTab = parameter;
    }
}

void TRTFText::EndOfDocument() {
    // Catches a stream without any group, such as an empty one, for which OpenGroup is never
    // asked.
    if (!rtfSeen_)
        Error(NotRtf);
}

void TRTFText::Dump(std::ostream& os) const {
    os << "FONTS:\n";
    for (int i = 0; i < fonts_.Count(); ++i) {
        const TRTFFont* font = fonts_.At(i);
        os << "  ";
        if (font)
            os << font->Number() << ": '" << font->Name() << "'";
        else
            os << "(NULL)";
        os << '\n';
    }
}

// Needed before the same object reads another document: with rtfSeen_ still true, the check for an
// opening \rtf would be passed over. The version is raised, not zeroed, so a number remembered
// from the previous document does not match again.
void TRTFText::Reset() {
    page_ = TRTFPageSettings();
    rtfSeen_ = false;
    fonts_.Clear();
    states_.clear();
    ++stateVersion_;
}
