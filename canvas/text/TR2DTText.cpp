/*
 * Fills a TDTText with one cell per character while the RTF parser runs with this object as its
 * root handler. Convert drives the parse, the inherited handler keeps the stack of states, and
 * Text pairs each character with the format index of the top state. That index is reused while the
 * state version stands still; otherwise FormatIndex finds or makes it from a byte key of the
 * state's values. Once Error has set error_, Text adds no more cells.
 */
#include "canvas/text/TR2DTText.h"

#include "canvas/text/TDTFormat.h"
#include "canvas/text/TDTText.h"
#include "canvas/text/TRTFInterpreterParser.h"
#include "core/SaturatingInt.h"
#include "core/TCrc32.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace {

// Low byte first on any machine: 720 (0x2D0) becomes D0 02 00 00. The unsigned copy keeps the
// shifts well defined for negative values.
void Put32(std::string& key, int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i)
        key.push_back(char(u >> (8 * i)));
}

} // namespace

// With 1.764 units per twip, 720 twips give 1270.08 and so 1270.
int ScaleUnits(int64_t value, double factor) {
    return TruncateToInt(double(value) * factor);
}

void TR2DTText::FormatKey(const TRTFState& state, std::string& key) {
    key.clear();
    Put32(key, state.alignment);
    key.push_back(char(state.charFormat.bold));
    key.push_back(char(state.charFormat.italic));
    key.push_back(char(state.charFormat.underline));
    key.append(state.charFormat.fontName.c_str());
    Put32(key, state.charFormat.size);
    // The count precedes the stops, so the key marks where the list ends and the default tab
    // begins.
    Put32(key, int32_t(state.tabStops.size()));
    for (int32_t stop : state.tabStops)
        Put32(key, stop);
    Put32(key, state.defaultTab);
}

void TR2DTText::FontKey(const TRTFCharFormat& charFormat, std::string& key) {
    key.clear();
    key.push_back(char(charFormat.bold));
    key.push_back(char(charFormat.italic));
    key.push_back(char(charFormat.underline));
    key.append(charFormat.fontName.c_str());
    Put32(key, charFormat.size);
}

TStr TR2DTText::CharFormatText(const TRTFCharFormat& cf) {
    TStr text;
    text.Stream() << "'" << cf.fontName << "'," << cf.size << (cf.bold ? ",bold" : "")
                  << (cf.italic ? ",italic" : "") << (cf.underline ? ",underlined" : "");
    return text;
}

bool TR2DTText::Convert(TSimpleIStream* in, TDTText* text, std::ostream& errors) {
    target_ = text;
    BeginConvert();
    TRTFInterpreterParser parser(this);
    errorText_ = TStr();
    error_ = false;
    target_->Clear();
    formatMap_.Clear();
    // The text was just cleared, so an index kept from an earlier run would name a format that is
    // gone.
    lastIndex_ = -1;
    // Parse can return true although Error was called, for instance when EndOfDocument finds that
    // no \rtf came, so both are checked.
    const bool ok = parser.Parse(in) && !error_;
    if (!ok) {
        errors << errorText_;
        errorText_ = TStr();
    }
    EndConvert();
    return ok;
}

void TR2DTText::Text(int c) {
    TRTFState* state = CurrentState();
    if (!state || !target_)
        return;
    // Runs of text in one state take its format index once, not a key per character.
    if (lastIndex_ < 0 || lastVersion_ != StateVersion()) {
        lastIndex_ = FormatIndex(state);
        lastVersion_ = StateVersion();
    }
    const int index = lastIndex_;
    if (error_)
        return;
    target_->AppendCell(uint16_t(c), index);
}

int TR2DTText::FormatIndex(const TRTFState* state) {
    FormatKey(*state, scratchKey_);
    if (const int* known = formatMap_.Find(scratchKey_))
        return *known;

    TStr message;
    std::unique_ptr<TDTFormatTabbed> format;
    {
        TStrStream errors(&message);
        format.reset(CreateFormat(&state->charFormat, errors));
    }
    if (!format) {
        Error(message.c_str());
        return 0;
    }
    format->SetAlignment(state->alignment);
    for (int32_t stop : state->tabStops)
        format->AddTabStop(ConvertUnits(stop));
    const int index = target_->AddFormat(format.get(), true);
    if (index < 0) {
        Error("Error: too many formats in the RTF text");
        return 0;
    }
    // The text owns the format only once it has an index; until here the unique_ptr deletes it on
    // the failing path.
    format.release();
    formatMap_.Insert(scratchKey_, index);
    return index;
}

void TR2DTText::Error(const char* message) {
    if (errorText_.Length() > 0)
        errorText_ += "\n";
    if (errorText_.IsNull())
        errorText_ = "";
    errorText_ += message;
    error_ = true;
}
