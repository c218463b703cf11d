#include "app/ui/TKIVKeyList.h"

#include <cstring>

TStrStream TKIVKeyList::Stream(const char* name) {
    auto it = entries_.find(TStr(name));
    if (it == entries_.end())
        it = entries_.emplace(TStr(name), TStr("")).first;
    return TStrStream(&it->second);
}

const TStr* TKIVKeyList::Find(const char* name) const {
    auto it = entries_.find(TStr(name));
    return it == entries_.end() ? nullptr : &it->second;
}

TStr TKIVKeyList::Substitute(const char* text, const TKIVKeyList* keys) {
    TStr out("");
    const char* p = text ? text : "";
    while (const char* percent = std::strchr(p, '%')) {
        out.Append(p, int(percent - p));
        if (percent[1] == '%') {
            out.AppendChar('%');
            p = percent + 2;
            continue;
        }
        const char* close = std::strchr(percent + 1, '%');
        const TStr* value = nullptr;
        if (keys && close) {
            TStr name;
            name.Append(percent + 1, int(close - percent - 1));
            value = keys->Find(name.c_str());
        }
        if (value) {
            out.Append(value->c_str());
            p = close + 1;
        } else {
            // Not a placeholder: the '%' stays and the scan goes on after it, so its closing '%' may
            // open the next one.
            out.AppendChar('%');
            p = percent + 1;
        }
    }
    out.Append(p);
    return out;
}
