// TRTFFontSet and TRTFFont: the handlers of an RTF font table and of one entry in it.
//
// Contract:
// - The font table's groups whose first word is \f become entries (number = the parameter) whose text is
//   their name, semicolons dropped; every other group inside the table, and nested groups inside an
//   entry, are skipped. Words and text directly inside the table group define nothing.
// - Names keep at most MaxNameLength bytes (face names are far shorter; the cap keeps the per-character
//   format keys and the state copies of the document small whatever the file says).
// - The set owns its entries, in the order read. Find gives the first entry with a number.
#pragma once

#include "canvas/text/TRTFInterpreterParser.h"
#include "core/TStr.h"

#include <memory>
#include <unordered_map>
#include <vector>

class TRTFFont : public TRTFInterpreterGroup {
public:
    static constexpr int MaxNameLength = 255;

    explicit TRTFFont(int32_t number) : number_(number) {}
    void Text(int c) override;

    int32_t Number() const { return number_; }
    const TStr& Name() const { return name_; }

private:
    int32_t number_;
    TStr name_;
};

class TRTFFontSet : public TRTFInterpreterGroup {
public:
    TRTFInterpreterGroup* OpenGroup(const TStr& word, int32_t parameter, bool starred) override;

    TRTFFont* Find(int32_t number) const;
    int Count() const { return int(fonts_.size()); }
    TRTFFont* At(int i) const { return fonts_[size_t(i)].get(); }
    void Clear();

private:
    std::vector<std::unique_ptr<TRTFFont>> fonts_;
    std::unordered_map<int32_t, TRTFFont*> first_; // number -> first entry with it
};
