/*
 * Numbers the report language's variables, sets up their run-time values, and saves, loads and
 * prints them. AssignIndex gives a variable its place, and Init and Bind later use that index
 * through TEnvironment::GetVal, so the stack entries must have been pushed before either runs.
 * Saving and loading work in layers: a class lets a base handle its record first, then adds its
 * own fields in the same order on both sides. Constants stay off the stack and answer from a
 * handle that points at their own default value.
 */
#include "qdl/TVarBase.h"

#include <algorithm>
#include <ostream>

#include "core/TSimpleStream.h"
#include "qdl/QdlStream.h"
#include "qdl/TEnvironment.h"
#include "qdl/TExQdl.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClass.h"

namespace {

// Enumeration texts for diagnostics: a value outside the table prints as its number instead of throwing.
template <class E> void PrintEnum(std::ostream& os, E v) {
    try {
        // Text runs before the insertion, so when it throws nothing has been written yet and the
        // number stands alone.
        os << TEnum::Text(v);
    } catch (const TExNotFound&) {
        os << static_cast<int32_t>(v);
    }
}

} // namespace

// ---- registry entries -----------------------------------------------------------------------------------

const TRttisClass& TVarBase::RttisEntry() {
    static TRttisClassImpl<TVarBase> entry("TVarBase", nullptr);
    return entry;
}
const TRttisClass& TVarValued::RttisEntry() {
    // Asking for the base's entry here builds it first, so the chain is complete whichever class
    // is asked for first.
    static TRttisClassImpl<TVarValued> entry("TVarValued", &TVarBase::RttisEntry());
    return entry;
}
const TRttisClass& TVarVariable::RttisEntry() {
    static TRttisClassImpl<TVarVariable> entry("TVarVariable", &TVarValued::RttisEntry());
    return entry;
}
const TRttisClass& TVarParameter::RttisEntry() {
    static TRttisClassImpl<TVarParameter> entry("TVarParameter", &TVarVariable::RttisEntry());
    return entry;
}
const TRttisClass& TVarReturn::RttisEntry() {
    static TRttisClassImpl<TVarReturn> entry("TVarReturn", &TVarParameter::RttisEntry());
    return entry;
}
const TRttisClass& TVarNOfParm::RttisEntry() {
    static TRttisClassImpl<TVarNOfParm> entry("TVarNOfParm", &TVarParameter::RttisEntry());
    return entry;
}
const TRttisClass& TVarConstant::RttisEntry() {
    static TRttisClassImpl<TVarConstant> entry("TVarConstant", &TVarVariable::RttisEntry());
    return entry;
}
const TRttisClass& TVarImported::RttisEntry() {
    static TRttisClassImpl<TVarImported> entry("TVarImported", &TVarValued::RttisEntry());
    return entry;
}

// ---- TVarBase -------------------------------------------------------------------------------------------

int TVarBase::Store(TSimpleOStream& out) const {
    // GetRttisClass is virtual, so this one body writes the id of the actual class for every
    // derived variable.
    return GetRttisClass().WriteObject(out, *this);
}

int TVarBase::Save(TSimpleOStream& out) const {
    return SaveHead(out);
}

void TVarBase::Load(TSimpleIStream& in) {
    LoadHead(in);
}

void TVarBase::Print(std::ostream& os) const {
    os << GetRttisClass().Name() << " " << name;
}

std::ostream& operator<<(std::ostream& os, const TVarBase& v) {
    v.Print(os);
    return os;
}

// ---- TVarValued -----------------------------------------------------------------------------------------

int TVarValued::Save(TSimpleOStream& out) const {
    if (SaveHead(out) != 0)
        return -1;
    return WriteInt32(out, index) && WriteInt32(out, static_cast<int32_t>(type)) &&
                   WriteInt32(out, static_cast<int32_t>(storage)) &&
                   WriteInt32(out, static_cast<int32_t>(visibility))
               ? 0
               : -1;
}

void TVarValued::Load(TSimpleIStream& in) {
    LoadHead(in);
    index = QdlReadInt32(in, "variable index");
    type = static_cast<BasicType>(QdlReadInt32(in, "variable type"));
    storage = static_cast<StorageType>(QdlReadInt32(in, "variable storage"));
    visibility = static_cast<Visibility>(QdlReadInt32(in, "variable visibility"));
}

void TVarValued::AssignIndex(int32_t& counter) {
    index = counter;
    // The addition is done unsigned because signed overflow would be undefined. A counter of -2
    // gives index -2 and becomes -1, so numbering passes from the entries below a frame into the
    // frame without a special case.
    counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
}

TValueHandle* TVarValued::GetValueHandle(TEnvironment& env, Locality locality) {
    return env.GetVal(index, locality);
}

void TVarValued::Print(std::ostream& os) const {
    TVarBase::Print(os);
    os << " type ";
    PrintEnum(os, type);
    os << " storage ";
    // Asks the virtual getter instead of reading the field, so a constant reports CONSTANT
    // whatever the field holds.
    PrintEnum(os, GetStorage());
    os << " visibility ";
    PrintEnum(os, visibility);
    if (TakesIndex())
        os << " index " << index;
}

// ---- TVarVariable ---------------------------------------------------------------------------------------

TVarVariable::TVarVariable(const char* n, BasicType t) : TVarValued(n) {
    TVarVariable::SetType(t);
}

int TVarVariable::Save(TSimpleOStream& out) const {
    if (TVarValued::Save(out) != 0)
        return -1;
    return defaultValue.Save(out);
}

void TVarVariable::Load(TSimpleIStream& in) {
    TVarValued::Load(in);
    // TValue::Load reports failure by its result, while variable loads report it by throwing; the
    // result is translated here.
    if (defaultValue.Load(in) != 0)
        QdlMalformed("default value of a variable is cut short");
}

void TVarVariable::Init(TEnvironment& env, Locality locality) {
    // Each instantiation gets its own copy, so run-time changes do not reach the default that
    // later instantiations start from.
    env.GetVal(index, locality)->SetOwnedCopy(defaultValue);
}

void TVarVariable::SetType(BasicType t) {
    type = t;
    // AnyType names no kind of value, so the default keeps the kind it already had.
    if (t != BasicType::AnyType)
        defaultValue.SetType(t);
}

void TVarVariable::Print(std::ostream& os) const {
    TVarValued::Print(os);
    os << " default ";
    defaultValue.Print(os);
}

// ---- parameters -----------------------------------------------------------------------------------------

TVarParameter::TVarParameter(const char* n, BasicType t, PassingMode mode)
    : TVarVariable(n, t), passingMode(mode) {}

int TVarParameter::Save(TSimpleOStream& out) const {
    // Calls the TVarValued version, skipping TVarVariable, because a parameter's record has no
    // default value. Load must skip the same level, or it would read the passing mode as the start
    // of a value.
    if (TVarValued::Save(out) != 0)
        return -1;
    return WriteInt32(out, static_cast<int32_t>(passingMode)) ? 0 : -1;
}

void TVarParameter::Load(TSimpleIStream& in) {
    TVarValued::Load(in);
    passingMode = static_cast<PassingMode>(QdlReadInt32(in, "passing mode"));
}

void TVarParameter::Print(std::ostream& os) const {
    TVarValued::Print(os);
    os << " ";
    PrintEnum(os, passingMode);
}

TVarReturn::TVarReturn(BasicType t) : TVarParameter("RETURN.VALUE", t, PassingMode::ByValue) {}

void TVarReturn::AssignIndex(int32_t& counter) {
    // A NoType return leaves the counter alone, so the next variable gets the number it would have
    // had. With a start of -1, the argument count gets -1 and the first local 0.
    if (type != BasicType::NoType)
        TVarValued::AssignIndex(counter);
}

void TVarReturn::Init(TEnvironment& env, Locality locality) {
    // A NoType return was given no index of its own, so its index field may match another
    // variable's entry, which must not be touched here.
    if (type != BasicType::NoType)
        env.GetVal(index, locality)->MakeOwned();
}

TVarNOfParm::TVarNOfParm() : TVarParameter("NPARM.VALUE", BasicType::Numeric, PassingMode::ByValue) {}

// ---- TVarConstant ---------------------------------------------------------------------------------------

TVarConstant::TVarConstant() {
    // The base constructor has already set Slot, so this has to replace it; otherwise a push would
    // look for the constant on the stack.
    valueSource_ = ValueSource::OwnHandle;
    storage = StorageType::CONSTANT;
    handle.SetBorrowed(&defaultValue);
}

TVarConstant::TVarConstant(const TVarConstant& other) : TVarVariable(other) {
    // A copied handle would still point at the other constant's value and dangle once that one is
    // deleted. Clone relies on this constructor.
    handle.SetBorrowed(&defaultValue);
}

TVarConstant& TVarConstant::operator=(const TVarConstant& other) {
    TVarVariable::operator=(other);
    // The handle is left out of the assignment and pointed at this object's value, for the same
    // reason as in the copy constructor.
    handle.SetBorrowed(&defaultValue);
    return *this;
}

int TVarConstant::Save(TSimpleOStream& out) const {
    if (TVarVariable::Save(out) != 0)
        return -1;
    return handle.Save(out);
}

void TVarConstant::Load(TSimpleIStream& in) {
    TVarVariable::Load(in);
    // Replaces whatever storage number the record held, so the field agrees with GetStorage.
    storage = StorageType::CONSTANT;
    // The stored handle is read to its end and dropped: the constant always refers to its own value.
    TValueHandle stored;
    // The bytes have to be consumed even though the result is unused, or the next record in the
    // list would be read from inside this one.
    if (stored.Load(in) != 0)
        QdlMalformed("value handle of a constant is cut short");
    handle.SetBorrowed(&defaultValue);
}

void TVarConstant::SetValue(const TValue& v) {
    defaultValue.Assign(v);
    // GetValueHandle hands out the handle itself, so a user may have changed it; this restores the
    // link to defaultValue.
    handle.SetBorrowed(&defaultValue);
}

// ---- TVarImported ---------------------------------------------------------------------------------------

int TVarImported::Save(TSimpleOStream& out) const {
    if (TVarValued::Save(out) != 0)
        return -1;
    return QdlSaveIntList(out, bindings);
}

void TVarImported::Load(TSimpleIStream& in) {
    TVarValued::Load(in);
    QdlLoadIntList(in, bindings, "binding list");
}

// Picks the binding by the node's parent slot, then uses it as a position on the parent's stack.
// With bindings 4, 0 and parent slot 1, the variable shares the parent's entry 0.
void TVarImported::Bind(TEnvironment& env, Locality locality) {
    TNode* node = env.node;
    if (!node)
        QdlMalformed("imported variable bound without a node");
    TNode* parent = node->parent;
    if (!parent)
        throw TExCantBindRoot(node->Class()->Name(), Name());
    // The check comes before the cast to size_t, which would turn a negative slot into a huge
    // index.
    QdlCheckRange("parent slot", node->parentSlot, 0, static_cast<int64_t>(bindings.size()));
    const int32_t pos = bindings[static_cast<size_t>(node->parentSlot)];
    // Only the parent's class variables can be bound to: entries above them belong to running frames.
    const int64_t parentSlots =
        std::min<int64_t>(parent->Class()->variables.slotCount, parent->stack.Count());
    // The upper bound is exclusive. With 5 class slots but only 3 entries on the stack, positions
    // 0 to 2 pass.
    QdlCheckRange("binding position", pos, 0, parentSlots);
    // Pushed entries start undefined, so the parent's variables must have been initialised before
    // a child binds to them.
    TValue* target = parent->stack.At(pos)->Value();
    if (!target)
        QdlMalformed("binding to an undefined entry of the parent");
    // No copy is made: a change through either variable is seen by both, and the parent's value
    // must outlive this handle's use.
    env.GetVal(index, locality)->SetBorrowed(target);
}

void TVarImported::Print(std::ostream& os) const {
    TVarValued::Print(os);
    os << " bindings";
    for (int32_t b : bindings)
        os << " " << b;
}
