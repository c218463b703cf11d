#include "qdl/TVTable.h"

#include <memory>
#include <ostream>

#include "core/TSimpleStream.h"
#include "core/ThrowMessage.h"
#include "qdl/QdlStream.h"
#include "qdl/TCode.h"
#include "qdl/TExQdl.h"

const TRttisClass& TVPointer::RttisEntry() {
    static TRttisClassImpl<TVPointer> entry("TVPointer", nullptr);
    return entry;
}

int TVPointer::Store(TSimpleOStream& out) const {
    return GetRttisClass().WriteObject(out, *this);
}

int TVPointer::Save(TSimpleOStream& out) const {
    if (SaveHead(out) != 0)
        return -1;
    return WriteInt32(out, link) ? 0 : -1;
}

void TVPointer::Load(TSimpleIStream& in) {
    LoadHead(in);
    link = QdlReadInt32(in, "method link");
}

void TVPointer::Print(std::ostream& os) const {
    os << "VPTR " << name << " -> " << link;
}

int TVTable::Save(TSimpleOStream& out) const {
    return SaveItems(out, &TVPointer::Save);
}

void TVTable::Load(TSimpleIStream& in) {
    // A TVPointer record: head (10 bytes) and its link.
    LoadItems(in, 14, "method table");
}

void TVTable::CheckLinks(const TCodeTable& codes, const char* owner) const {
    for (TVPointer* p : items_) {
        if (p->link == -1)
            continue;
        // With 3 methods the links 0 to 2 pass and 3 throws; -1 was passed over above as an entry
        // without a method.
        if (p->link < 0 || p->link >= codes.Count()) {
            ThrowMessage<TExMalformedQdf>(owner, ": method table entry ", p->name, " links to method ",
                                          p->link, " of ", codes.Count());
        }
    }
}

void TVTable::Print(std::ostream& os) const {
    os << "VTABLE";
    if (items_.empty())
        os << " (empty)";
    os << "\n";
    for (TVPointer* p : items_) {
        os << "  ";
        p->Print(os);
        os << "\n";
    }
}

// The entry number is checked before At uses it, and the link is compared with the code list as it
// is now. A link of -1 gets its own message, ahead of the general range check.
TCode* ResolveUserMethod(const TVTable& vtable, const TCodeTable& codes, int32_t i) {
    QdlCheckRange("method table entry", i, 0, vtable.Count());
    const TVPointer* p = vtable.At(i);
    if (p->link == -1) {
        ThrowMessage<TExMalformedQdf>("method table entry ", p->name, " names no method");
    }
    QdlCheckRange("method link", p->link, 0, codes.Count());
    return codes.At(p->link);
}

TCode* FindUserMethod(const TVTable& vtable, const TCodeTable& codes, int32_t i) {
    const TVPointer* p = vtable.At(i);
    return p && p->link != -1 ? codes.At(p->link) : nullptr;
}
