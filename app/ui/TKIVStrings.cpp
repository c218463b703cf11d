#include "app/ui/TKIVStrings.h"

namespace {
constexpr int kBufferSize = 512;
} // namespace

TKIVStrings& TKIVStrings::Instance() {
    static TKIVStrings* strings = new TKIVStrings; // never destroyed, as the program's static objects
    return *strings;
}

const TStr& TKIVStrings::Get(UINT id, const TKIVKeyList* keys) {
    TKIVStrings& self = Instance();
    auto raw = self.raw_.find(id);
    if (raw == self.raw_.end()) {
        char buffer[kBufferSize] = {};
        LoadStringA(self.module_, id, buffer, kBufferSize);
        raw = self.raw_.emplace(id, TStr(buffer)).first;
    }
    TStr& formatted = self.formatted_[id];
    formatted = TKIVKeyList::Substitute(raw->second.c_str(), keys);
    return formatted;
}

void TKIVStrings::Clear() {
    TKIVStrings& self = Instance();
    self.raw_.clear();
    self.formatted_.clear();
    self.module_ = nullptr;
}

void TKIVStrings::SetModule(HINSTANCE module) {
    Instance().module_ = module;
}

HINSTANCE TKIVStrings::Module() {
    return Instance().module_;
}

int TKIVStrings::CachedCount() {
    return int(Instance().raw_.size());
}
