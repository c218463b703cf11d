#include "QdlTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/TMemoryStream.h"
#include "qdl/RegisterQdlClasses.h"
#include "qdl/TCode.h"
#include "qdl/TInstruction.h"
#include "qdl/TSystemCode.h"
#include "qdl/TVarBase.h"
#include "tests/qdl/TestSystemTables.h"

namespace qdltest {

int BuilderRuns = 0;

namespace {

// The same tables as the fuzz target's, counted.
void TestBuilder() {
    ++BuilderRuns;
    FillTestSystemTables();
}

// Registers the classes and installs the builder once for the whole binary.
class QdlEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        RegisterQdlClasses();
        SetSystemTableBuilder(TestBuilder);
    }
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new QdlEnvironment);

// The Numeric type number and friends as stored.
constexpr int32_t kString = 1, kNumeric = 2;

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

std::vector<uint8_t> NodeBytes(const NodeRec& n) {
    Rec r;
    r.i32(n.indexInParent).i32(n.parentSlot).i32(n.classIndex);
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

QdfWriter::QdfWriter() : path_(folder_.File("test.qdf")) {
    if (out_.Open(path_.c_str(), false) != 0)
        throw std::runtime_error("cannot create " + path_);
}

QdfWriter::~QdfWriter() {
    out_.Close();
}

int32_t QdfWriter::Add(const std::vector<uint8_t>& record) {
    const int32_t block = out_.StartSegment();
    out_.Output().Write(record.data(), static_cast<int>(record.size()));
    const int32_t used =
        static_cast<int32_t>((record.size() + blockstream::PayloadSize - 1) / blockstream::PayloadSize);
    next_ = block + (used > 0 ? used : 1);
    return block;
}

void QdfWriter::OpenForReading(blockstream& bs) {
    out_.Close();
    if (bs.Open(path_.c_str(), true) != 0)
        throw std::runtime_error("cannot open " + path_);
}

void RootNodeTest::SetUp() {
    TMemoryIStream tableIn(ClassTableBytes());
    table_.Load(tableIn);
    TMemoryIStream nodeIn(NodeBytes(NodeRec()));
    node_ = std::make_unique<TNode>(nullptr, &table_, nodeIn);
}

void TTestCall::Execute(TEnvironment& env) {
    callee_->Execute(env);
}

} // namespace qdltest
