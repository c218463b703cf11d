/*
 * Builds serialized QDL records as byte vectors by chaining fields onto a Rec in stored order.
 * Small helpers make values, handles, variables, ports and instructions, and the table and node
 * builders splice those bytes into larger records with raw. No lengths or offsets are patched
 * afterwards, so the order of the chained calls is the format, and each count must be written
 * before its items. Knobs replace single fields without adjusting the rest, which is how
 * inconsistent records arise.
 */
#include "tests/support/QdlRecords.h"

#include "core/TRttisClass.h"
#include "qdl/TVarBase.h"

#include <initializer_list>
#include <iterator>

namespace qdltest {

namespace {

// The Numeric type number and friends as stored.
constexpr int32_t kString = 1, kNumeric = 2;

// A class id of 0 selects TVarVariable's registered id; another value is stored as given, so a
// test can put a foreign id in front of an otherwise ordinary variable.
std::vector<uint8_t> VarVariable(const char* name, int32_t type, int32_t index,
                                 const std::vector<uint8_t>& value, uint32_t classId) {
    return Rec()
        .u32(classId ? classId : TVarVariable::RttisEntry().Id())
        .head(name)
        .i32(index) // index
        .i32(type)  // type
        .i32(0)     // storage VARIABLE
        .i32(2)     // visibility Local
        .raw(value) // default value
        .bytes;
}

// The allowed list has exactly one class, so its count is fixed at 1. A defaultClass of -1 stores
// a port without a default.
std::vector<uint8_t> EmptyPort(const char* name, int32_t defaultClass, int32_t allowed) {
    return Rec()
        .head(name)
        .i32(defaultClass) // default class
        .u32(1)
        .i32(allowed) // allowed classes
        .u32(0)       // codes
        .i32(2)
        .i32(0)
        .i32(-1) // three carried values
        .u32(0)  // vtable
        .u32(0)  // system vtable
        .bytes;
}

// An instruction record: class id, head, int32 fields.
Rec Instruction(const char* className, const char* text, std::initializer_list<int32_t> fields = {}) {
    // The fields follow the head without a count, so the caller must pass as many as the
    // instruction class reads.
    Rec r;
    r.id(className).head(text);
    for (int32_t f : fields)
        r.i32(f);
    return r;
}

// A push of a constant: mode 1 (owned) and the value record.
Rec Immediate(const std::vector<uint8_t>& value) {
    return Rec().id("TIPushImmediate").head("PUSH IMMEDIATE").u8(1).raw(value);
}

} // namespace

std::vector<uint8_t> NumValue(double x) {
    return Rec().i32(kNumeric).f64(x).bytes;
}
std::vector<uint8_t> StrValue(const char* s) {
    return Rec().i32(kString).str(s).bytes;
}
std::vector<uint8_t> HandleUndefined() {
    return {0};
}
std::vector<uint8_t> HandleOwned(const std::vector<uint8_t>& value) {
    return Rec().u8(1).raw(value).bytes;
}
std::vector<uint8_t> HandleReferenced() {
    return {2};
}

// Covers the three classes that share this layout; entry decides only the class id in front.
std::vector<uint8_t> ParamLikeBytes(const TRttisClass& entry, const char* name, int32_t index,
                                    BasicType type) {
    return Rec().id(entry).head(name).i32(index).i32(static_cast<int32_t>(type)).i32(0).i32(2).i32(0).bytes;
}

// Writes Root and Child completely whatever the knobs say. A count knob changes just the stored
// number: with rootVarCount = 3, two variables still follow, and a reader would take the next
// bytes for a third.
std::vector<uint8_t> ClassTableBytes(const TableKnobs& k) {
    Rec method;
    method.head("M")
        .u32(1) // locals: one variable, the NoType return
        .id(TVarReturn::RttisEntry())
        .head("RETURN.VALUE")
        .i32(0)
        .i32(0)
        .i32(0)
        .i32(2)
        .i32(0)
        .i32(k.localsSlots)  // slot count
        .i32(k.localsFirst); // first index
    // The id is written as a raw number, not looked up by class name, so ids that belong to no
    // instruction class can be stored too. The record has a head but no fields.
    if (k.instructionClassId)
        method.u32(1).u32(k.instructionClassId).head("X");
    else
        method.u32(0);
    method.i32(0).i32(-1).i32(2); // level and the two carried values

    Rec root;
    root.head("Root")
        .u32(k.rootVarCount)
        .raw(VarVariable("title", kString, 0, StrValue("Report"), k.rootVarClassId))
        .raw(VarVariable("n", kNumeric, k.rootVarIndex, NumValue(2.5), 0))
        .i32(k.rootSlots)
        .u32(2)
        .raw(EmptyPort("body", k.portDefault, k.portAllowed))
        .raw(EmptyPort("foot", -1, 1))
        .u32(1)
        .raw(method.bytes)
        .u32(0) // allowed parents
        .u32(1)
        .head("M")
        .i32(k.methodLink) // vtable
        .u32(1)
        .i32(k.sysTable)
        .i32(k.sysIndex) // system vtable
        .i32(0)          // further value
        .i32(0);         // kind

    // Child's two bindings run parallel to its two allowed parents: the first applies under
    // childParent0 (Root by default), the second under class 1, Child itself. Adding a parent
    // therefore needs another binding.
    Rec child;
    child.head("Child")
        .u32(1)
        .id(TVarImported::RttisEntry())
        .head("title")
        .i32(0)
        .i32(kString)
        .i32(0)
        .i32(2)
        .u32(2)
        .i32(k.bindingForRoot)
        .i32(0) // bindings: under Root, under Child
        .i32(1) // slot count
        .u32(1)
        .raw(EmptyPort("sub", -1, 1))
        .u32(0) // codes
        .u32(2)
        .i32(k.childParent0)
        .i32(1) // allowed parents
        .u32(0) // vtable
        .u32(0) // system vtable
        .i32(0)
        .i32(0);

    return Rec()
        .u32(k.classCount)
        .raw(root.bytes)
        .raw(child.bytes)
        .i32(k.topClass)
        .u32(0)
        .i32(0) // globals: no variables, no slots
        .bytes;
}

// Handles are spliced in as finished bytes because their length varies: an undefined one takes 1
// byte, an owned number 1 + 4 + 8 = 13. Each child entry is padded with three zero bytes after its
// flags, giving 12 bytes.
std::vector<uint8_t> NodeBytes(const NodeRec& n) {
    Rec r;
    r.i32(n.indexInParent).i32(n.parentSlot).i32(n.classIndex);
    // The override is 64 bits wide so that -1 can mean "use the list size" while every uint32
    // count, even 0xFFFFFFFF, remains storable. The entries written still come from the list.
    r.u32(n.childCount >= 0 ? static_cast<uint32_t>(n.childCount) : static_cast<uint32_t>(n.children.size()));
    for (const ChildEntry& c : n.children)
        r.u32(c.block).i32(c.port).u8(c.flags).u8(0).u8(0).u8(0);
    r.u32(n.handleCount >= 0 ? static_cast<uint32_t>(n.handleCount)
                             : static_cast<uint32_t>(n.handles.size()));
    for (const auto& h : n.handles)
        r.raw(h);
    r.i32(n.uniqueId);
    r.u32(n.passCount >= 0 ? static_cast<uint32_t>(n.passCount) : static_cast<uint32_t>(n.pass.size()));
    for (int32_t p : n.pass)
        r.i32(p);
    return r.bytes;
}

// Replaces Root's two default handles and pass counters with one of each, to suit class 1.
// indexInParent keeps its default of -1 unless the caller sets it.
NodeRec ChildRec(int32_t uniqueId) {
    NodeRec n;
    n.parentSlot = 0;
    n.classIndex = 1;
    n.handles = {HandleUndefined()};
    n.uniqueId = uniqueId;
    n.pass = {0};
    return n;
}

NodeRec GrandChildRec(int32_t uniqueId) {
    NodeRec n = ChildRec(uniqueId);
    n.parentSlot = 1;
    n.pass = {0};
    return n;
}

// Local operands are positions in the locals list, equal to the stored index minus the first
// index: i is 0 - (-3) = 3 and n is -2 - (-3) = 1. Only i occupies a slot, hence a slot count of
// 1. Called with n = 3, the loop runs three times and the result is 3 + SysC(5); with n = 0 the
// body is skipped and the result is SysC(5).
std::vector<uint8_t> CounterTableBytes() {
    Rec count;
    count.head("Count")
        .u32(4) // locals: the result, n, the argument count and i
        .raw(ParamLikeBytes(TVarReturn::RttisEntry(), "RETURN.VALUE", -3, BasicType::Numeric))
        .raw(ParamLikeBytes(TVarParameter::RttisEntry(), "n", -2, BasicType::Numeric))
        .raw(ParamLikeBytes(TVarNOfParm::RttisEntry(), "NPARM.VALUE", -1, BasicType::Numeric))
        .raw(VarVariable("i", kNumeric, 0, NumValue(0), 0))
        .i32(1)   // slot count
        .i32(-3); // first index
    // Jump fields count from the instruction after the jump: 6 + 1 + 11 = 18 leaves the loop, and
    // 17 + 1 - 15 = 3 returns to its test. Inserting or removing an instruction in between means
    // recomputing both.
    const Rec code[] = {
        Instruction("TIPushLocal", "PUSH LOCAL", {3}), // 0: i := 0
        Immediate(NumValue(0)),
        Instruction("TINumAssign", "[:= (NUMERIC)]"),
        Instruction("TIPushLocal", "PUSH LOCAL", {3}), // 3: while i < n
        Instruction("TIPushLocal", "PUSH LOCAL", {1}),
        Instruction("TINumLT", "[< (NUMERIC)]"),
        Instruction("TIJZero", "JUMP-IF-ZERO", {11}),  // to 18
        Instruction("TIPushLocal", "PUSH LOCAL", {3}), // 7: i := i + 1
        Instruction("TIPushLocal", "PUSH LOCAL", {3}),
        Immediate(NumValue(1)),
        Instruction("TINumAdd", "[+ (NUMERIC)]"),
        Instruction("TINumAssign", "[:= (NUMERIC)]"),
        Instruction("TIPushObject", "PUSH GLOBAL", {0}), // 12: s := s + "ab"
        Instruction("TIPushObject", "PUSH GLOBAL", {0}),
        Immediate(StrValue("ab")),
        Instruction("TIStrAdd", "[+ (STRING)]"),
        Instruction("TIStrAssign", "[:= (NUMERIC)]"),
        Instruction("TIJump", "JUMP", {-15}),          // 17: to 3
        Instruction("TIPushLocal", "PUSH LOCAL", {0}), // 18: RETURN.VALUE := i + SysC(5)
        Instruction("TIPushLocal", "PUSH LOCAL", {3}),
        Immediate(Rec().i32(0).bytes), // SysC's result slot: an empty value
        Immediate(NumValue(5)),
        Instruction("TISystemCall", "CALL [SYSTEM]", {0, 1}),
        Instruction("TINumAdd", "[+ (NUMERIC)]"),
        Instruction("TINumAssign", "[:= (NUMERIC)]"),
        Instruction("TIUserCall", "CALL [USER]", {1, 0}), // Nothing()
        Instruction("TIReturn", "RETURN"),
    };
    // Taken from the array, so the stored count follows edits to the code; the jump distances do
    // not.
    count.u32(static_cast<uint32_t>(std::size(code)));
    for (const Rec& i : code)
        count.raw(i.bytes);
    count.i32(0).i32(-1).i32(2); // level and the two carried values

    // Has no result value and so no slot; the argument count at index -1 is its lowest local,
    // which gives the first index -1.
    Rec nothing;
    nothing.head("Nothing")
        .u32(2)
        .raw(ParamLikeBytes(TVarReturn::RttisEntry(), "RETURN.VALUE", 0, BasicType::NoType))
        .raw(ParamLikeBytes(TVarNOfParm::RttisEntry(), "NPARM.VALUE", -1, BasicType::Numeric))
        .i32(0)  // slot count
        .i32(-1) // first index
        .u32(1)
        .raw(Instruction("TIReturn", "RETURN").bytes)
        .i32(0)
        .i32(-1)
        .i32(2);

    // The vtable links 0 and 1 are positions in the method list just above, so Count must stay
    // before Nothing. Count's user call names entry 1, and its system call names entry 0 of the
    // system vtable, the pair 0 and 2.
    Rec counter;
    counter.head("Counter")
        .u32(1)
        .raw(VarVariable("s", kString, 0, StrValue(""), 0))
        .i32(1) // slot count
        .u32(0) // ports
        .u32(2)
        .raw(count.bytes)
        .raw(nothing.bytes)
        .u32(0) // allowed parents
        .u32(2)
        .head("Count")
        .i32(0)
        .head("Nothing")
        .i32(1) // vtable
        .u32(1)
        .i32(0)
        .i32(2) // system vtable: SysC
        .i32(0)
        .i32(0);

    return Rec()
        .u32(1)
        .raw(counter.bytes)
        .i32(0) // top class
        .u32(0)
        .i32(0) // globals: no variables, no slots
        .bytes;
}

} // namespace qdltest
