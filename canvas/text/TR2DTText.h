// TR2DTText: turns what the RTF reader delivers into a VovoDezi text: one cell per character, one format
// per distinct combination of paragraph and character properties.
//
// Contract:
// - Convert(stream, text, errors) clears `text`, reads the stream with this object as the root handler
//   and fills `text`; it returns false, with the collected messages written to `errors`, when the reader
//   reported an error (or a format could not be made). From the first error on no more characters are
//   added. The target text is not owned; it must outlive the call.
// - Formats come from the derived class (CreateFormat, device fonts; ConvertUnits, twips to the device's
//   units) and are added to the text as owned. They are found again by their key (CRC-32 of the
//   alignment, the character format, the tab stops and the default tab): the key's bytes themselves are
//   compared after the hash matches, so two states with the same hash never share a format.
// - Text before any group (no state) is dropped; carriage returns are never stored.
#pragma once

#include "canvas/text/THashedKeyMap.h"
#include "canvas/text/TRTFText.h"
#include "core/TStr.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class TDTFormatTabbed;
class TDTText;
class TSimpleIStream;

class TR2DTText : public TRTFText {
public:
    void Text(int c) override;
    void Error(const char* message) override;

    virtual TDTFormatTabbed* CreateFormat(const TRTFCharFormat* charFormat, std::ostream& errors) = 0;
    // value in twips to the device's units, truncated and saturated at the int range.
    virtual int ConvertUnits(int64_t value) = 0;
    virtual void BeginConvert() {}
    virtual void EndConvert() {}

    bool Convert(TSimpleIStream* in, TDTText* text, std::ostream& errors);
    // The font height of a character format in device units: size (half-points) x 10 twips, converted;
    // \fs24 gives 423 and \fs20 352 on the screen in MM_HIMETRIC.
    int FontHeight(const TRTFCharFormat& charFormat) { return ConvertUnits(int64_t(charFormat.size) * 10); }
    // The format index of the state in the target text, made on first use; 0 after an error.
    int FormatIndex(const TRTFState* state);

    // The key bytes of a state (the format key) and of a character format (the font key), as hashed.
    static void FormatKey(const TRTFState& state, std::string& key);
    static void FontKey(const TRTFCharFormat& charFormat, std::string& key);
    // "'" + font name + "'," + size, then ",bold", ",italic", ",underlined" for each that is set.
    static TStr CharFormatText(const TRTFCharFormat& charFormat);

    const TStr& ErrorText() const { return errorText_; }
    bool HasError() const { return error_; }

protected:
    TDTText* Target() const { return target_; }

private:
    TDTText* target_ = nullptr;
    TStr errorText_;
    bool error_ = false;
    THashedKeyMap<int> formatMap_; // format key -> format index
    std::string scratchKey_;
    int lastIndex_ = -1;       // the format index of the state at lastVersion_; -1: none yet
    uint64_t lastVersion_ = 0; // TRTFText::StateVersion when lastIndex_ was taken
};

// Scales twips (or any value) by factor, truncating toward zero and saturating at the int range.
int ScaleUnits(int64_t value, double factor);
