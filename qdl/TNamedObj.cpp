/*
 * Writes and reads the record head, in the same field order both ways.
 */
#include "qdl/TNamedObj.h"

#include "core/TSimpleStream.h"
#include "qdl/QdlStream.h"

int TNamedObj::SaveHead(TSimpleOStream& out) const {
    if (name.Save(out) != 0)
        return -1;
    return WriteInt32(out, tag.first) && WriteInt32(out, tag.second) ? 0 : -1;
}

void TNamedObj::LoadHead(TSimpleIStream& in) {
    TStr n;
    QdlReadStr(in, n, "name");
    TNamedObjTag t;
    t.first = QdlReadInt32(in, "tag");
    t.second = QdlReadInt32(in, "tag");
    // Assigned only after every read succeeded, so a failed load changes nothing.
    name = std::move(n);
    tag = t;
}
