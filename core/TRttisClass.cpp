/*
 * Keeps class entries in a list sorted by signed id and uses it to turn objects into tagged
 * records and back. An entry inserts itself when constructed and removes itself when destroyed;
 * neither side owns the other. Writing puts the entry's id before the object's fields. Reading
 * looks that id up in the same registry, checks the ancestry, then creates and loads the object.
 */
#include "core/TRttisClass.h"

#include <algorithm>
#include <cstring>

#include "core/TCrc32.h"

namespace {
// Ids are ordered as signed 32-bit numbers, so an id with the top bit set sorts first.
bool IdLess(uint32_t a, uint32_t b) {
    return static_cast<int32_t>(a) < static_cast<int32_t>(b);
}
} // namespace

TRttisRegistry::~TRttisRegistry() {
    // An entry may outlive its registry; the null link makes its destructor skip Remove and its
    // FindById answer null.
    for (TRttisClass* e : entries_)
        e->registry_ = nullptr;
}

TRttisRegistry& TRttisRegistry::Default() {
    static TRttisRegistry registry;
    return registry;
}

void TRttisRegistry::Insert(TRttisClass* entry) {
    TRttisClass* placing = entry;
    size_t i = 0;
    while (i < entries_.size()) {
        TRttisClass* here = entries_[i];
        if (IdLess(placing->id_, here->id_)) {
            entries_.insert(entries_.begin() + static_cast<ptrdiff_t>(i), placing);
            return;
        }
        // Say B holds id 5 and C holds 6 when A arrives with 5: A takes the slot, B moves to 6 and
        // wins it from C, and C ends at 7.
        if (placing->id_ == here->id_) {
            // The lower name keeps the id; the other moves one up and looks for its place again.
            if (std::strcmp(placing->name_, here->name_) < 0) {
                entries_[i] = placing;
                placing = here;
            }
            ++placing->id_;
            // The scan restarts because the increment can wrap in signed order: 0x7FFFFFFF becomes
            // 0x80000000, which sorts first.
            i = 0;
            continue;
        }
        ++i;
    }
    entries_.push_back(placing);
}

void TRttisRegistry::Remove(TRttisClass* entry) {
    entries_.erase(std::remove(entries_.begin(), entries_.end(), entry), entries_.end());
}

const TRttisClass* TRttisRegistry::FindById(uint32_t id) const {
    for (const TRttisClass* e : entries_) {
        if (e->id_ == id)
            return e;
        // The list is ascending, so a larger id here means the wanted one is absent.
        if (IdLess(id, e->id_))
            break;
    }
    return nullptr;
}

const TRttisClass* TRttisRegistry::FindByName(const char* name) const {
    if (!name)
        return nullptr;
    for (const TRttisClass* e : entries_)
        if (std::strcmp(e->name_, name) == 0)
            return e;
    return nullptr;
}

TRttisClass::TRttisClass(const char* name, const TRttisClass* parent, TRttisRegistry& registry)
    : id_(TCrc32::Of(name)), parent_(parent), name_(name ? name : ""), registry_(&registry) {
    // Insert compares id_ and name_, so both must be set by now. The name is kept as a pointer, so
    // its text must outlive the entry.
    registry.Insert(this);
}

TRttisClass::~TRttisClass() {
    if (registry_)
        registry_->Remove(this);
}

bool TRttisClass::IsA(const TRttisClass& ancestor) const {
    for (const TRttisClass* c = this; c; c = c->parent_)
        if (c == &ancestor)
            return true;
    return false;
}

const TRttisClass* TRttisClass::FindById(uint32_t id) const {
    return registry_ ? registry_->FindById(id) : nullptr;
}

int TRttisClass::WriteObject(TSimpleOStream& out, const TRttisObject& object) const {
    // The id is not taken back when Save fails afterwards.
    if (!WriteUInt32(out, id_))
        return -1;
    return Save(out, object) == 0 ? 0 : -1;
}

TRttisObject* TRttisClass::ReadObject(TSimpleIStream& in) const {
    uint32_t id;
    if (!ReadUInt32(in, id))
        throw TRttisReadError(TRttisReadError::ShortId, nullptr);
    const TRttisClass* found = FindById(id);
    if (!found)
        throw TRttisClassNotFound();
    // Checked before New, so an object of an unrelated class is never created.
    if (!found->IsA(*this))
        throw TRttisBadCast(found->Name(), Name());
    std::unique_ptr<TRttisObject> object(found->New());
    if (!object)
        throw TRttisReadError(TRttisReadError::CannotCreate, found->Name());
    // Goes through found, so a record of a derived class is loaded by that class's own entry.
    if (found->Load(in, *object) != 0)
        throw TRttisReadError(TRttisReadError::LoadFailed, found->Name());
    return object.release();
}

std::ostream& TRttisClassNotFound::Print(std::ostream& os) const {
    return os << "RTTIS: Class Not Found";
}

std::ostream& TRttisBadCast::Print(std::ostream& os) const {
    return os << "RTTIS: attempted invalid cast from class " << (actual_ ? actual_ : "") << " to class "
              << (expected_ ? expected_ : "");
}

std::ostream& TRttisReadError::Print(std::ostream& os) const {
    const char* name = className_ ? className_ : "";
    switch (reason_) {
    case ShortId:
        return os << "RTTIS: Record ends before its class id";
    case CannotCreate:
        return os << "RTTIS: Cannot create an object of class " << name;
    case LoadFailed:
        return os << "RTTIS: Loading an object of class " << name << " failed";
    }
    return os;
}
