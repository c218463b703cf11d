/*
 * Reads and writes the record of one node class and gives out its ports by checked index; Save and
 * Load go through the same members in the same order, so a change to one needs the same change in
 * the other.
 */
#include "qdl/TNodeClass.h"

#include "core/TSimpleStream.h"
#include "qdl/QdlStream.h"
#include "qdl/TExQdl.h"

const TRttisClass& TNodeClass::RttisEntry() {
    static TRttisClassImpl<TNodeClass> entry("TNodeClass", nullptr);
    return entry;
}

int TNodeClass::Store(TSimpleOStream& out) const {
    return GetRttisClass().WriteObject(out, *this);
}

int TNodeClass::Save(TSimpleOStream& out) const {
    if (SaveHead(out) != 0 || variables.Save(out) != 0 || ports.Save(out) != 0 || codes.Save(out) != 0 ||
        QdlSaveIntList(out, allowedParents) != 0 || vtable.Save(out) != 0 || systemVTable.Save(out) != 0)
        return -1;
    return WriteInt32(out, further) && WriteInt32(out, kind) ? 0 : -1;
}

void TNodeClass::Load(TSimpleIStream& in) {
    LoadHead(in);
    variables.Load(in);
    ports.Load(in);
    codes.Load(in);
    QdlLoadIntList(in, allowedParents, "allowed parent list");
    vtable.Load(in);
    systemVTable.Load(in);
    further = QdlReadInt32(in, "class record");
    kind = QdlReadInt32(in, "class kind");
    TStr owner;
    owner.Stream() << "class " << name;
    // Has to come after codes.Load, because the links are checked against the methods just read.
    vtable.CheckLinks(codes, owner.c_str());
}

TPort* TNodeClass::Port(int32_t i) const {
    QdlCheckRange("port index", i, 0, ports.Count());
    return ports.At(i);
}
