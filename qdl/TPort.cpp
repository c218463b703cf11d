/*
 * Reads and writes the record of a port and the port list of a class, and finds a port by name.
 * Save and Load must keep the same field order, since the record holds nothing that marks where a
 * field starts.
 */
#include "qdl/TPort.h"

#include <cstring>
#include <memory>

#include "core/TSimpleStream.h"
#include "qdl/QdlStream.h"
#include "qdl/TExQdl.h"

namespace {

// The smallest TPort record: head (10), default class, three empty lists, three int32, two empty tables.
constexpr uint32_t kMinPortBytes = 10 + 4 + 4 + 4 + 12 + 4 + 4;

} // namespace

const TRttisClass& TPort::RttisEntry() {
    static TRttisClassImpl<TPort> entry("TPort", nullptr);
    return entry;
}

int TPort::Store(TSimpleOStream& out) const {
    return GetRttisClass().WriteObject(out, *this);
}

int TPort::Save(TSimpleOStream& out) const {
    if (SaveHead(out) != 0 || !WriteInt32(out, defaultClass) || QdlSaveIntList(out, allowedClasses) != 0 ||
        codes.Save(out) != 0)
        return -1;
    // Written without a count, so the length of the array is part of the record layout.
    for (int32_t v : extra)
        if (!WriteInt32(out, v))
            return -1;
    if (vtable.Save(out) != 0)
        return -1;
    return systemVTable.Save(out);
}

void TPort::Load(TSimpleIStream& in) {
    LoadHead(in);
    defaultClass = QdlReadInt32(in, "default class");
    QdlLoadIntList(in, allowedClasses, "allowed class list");
    codes.Load(in);
    for (int32_t& v : extra)
        v = QdlReadInt32(in, "port record");
    vtable.Load(in);
    systemVTable.Load(in);
    TStr owner;
    owner.Stream() << "port " << name;
    vtable.CheckLinks(codes, owner.c_str());
}

int32_t TPortList::IndexOf(const char* name) const {
    // A null name is compared as an empty one; of two ports with equal names the lower index is
    // returned.
    for (size_t i = 0; i < items_.size(); ++i)
        if (std::strcmp(items_[i]->Name(), name ? name : "") == 0)
            return static_cast<int32_t>(i);
    return -1;
}

int TPortList::Save(TSimpleOStream& out) const {
    return SaveItems(out, &TPort::Save);
}

void TPortList::Load(TSimpleIStream& in) {
    // The minimum adds up to 42 bytes, so a count of 3 needs 126 and is refused when only 100 are
    // left.
    LoadItems(in, kMinPortBytes, "port list");
}
