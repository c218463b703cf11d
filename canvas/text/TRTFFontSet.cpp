/*
 * Builds the font table: OpenGroup creates an entry for each \f group, and the parser then feeds
 * that entry the characters of its name.
 */
#include "canvas/text/TRTFFontSet.h"

void TRTFFont::Text(int c) {
    if (c == ';' || name_.Length() >= MaxNameLength)
        return;
    if (name_.IsNull())
        name_ = "";
    name_.AppendChar(char(c));
}

TRTFInterpreterGroup* TRTFFontSet::OpenGroup(const TStr& word, int32_t parameter, bool starred) {
    if (!(word == "f"))
        return nullptr;
    fonts_.push_back(std::make_unique<TRTFFont>(parameter));
    // The entry is allocated on its own, so this pointer stays valid when fonts_ grows.
    TRTFFont* font = fonts_.back().get();
    first_.emplace(parameter, font); // keeps an earlier entry of the same number
    return font;
}

TRTFFont* TRTFFontSet::Find(int32_t number) const {
    const auto it = first_.find(number);
    return it == first_.end() ? nullptr : it->second;
}

void TRTFFontSet::Clear() {
    first_.clear();
    fonts_.clear();
}
