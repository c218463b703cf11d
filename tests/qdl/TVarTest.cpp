// Variables and variable tables: index assignment, initialisation, constants, parameters, records.
#include <gtest/gtest.h>

#include <memory>

#include "QdlTestSupport.h"
#include "core/TMemoryStream.h"
#include "qdl/TEnvironment.h"
#include "qdl/TExQdl.h"
#include "qdl/TVarBase.h"
#include "qdl/TVarTable.h"

using namespace qdltest;

namespace {

TVarValued* Valued(const TVarTable& t, int i) {
    return t.ValuedAt(i);
}

using TVarTest = RootNodeTest;

} // namespace

TEST(TVarTableTest, MethodFrameLayout) {
    // Numeric result, two parameters, one local: first index -4.
    TLocalVarTable t;
    t.Clear();
    t.Append(new TVarReturn(BasicType::Numeric));
    t.Append(new TVarParameter("a", BasicType::Numeric, PassingMode::ByValue));
    t.Append(new TVarParameter("b", BasicType::String, PassingMode::ByReference));
    t.Append(new TVarNOfParm());
    t.Append(new TVarVariable("x", BasicType::Point));
    t.firstIndex = -4;
    EXPECT_EQ(t.AssignIndexes(), 1);
    const int32_t expected[] = {-4, -3, -2, -1, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Valued(t, i)->index, expected[i]) << i;
    EXPECT_EQ(t.ParamCount(), 2);
    EXPECT_STREQ(t.Param(1)->Name(), "b");
    EXPECT_EQ(t.Param(2), nullptr);
    EXPECT_EQ(t.Param(-1), nullptr);
    EXPECT_EQ(t.FindIndex("x"), 4);
    EXPECT_EQ(t.Find("X"), nullptr); // names are compared with case
}

TEST_F(TVarTest, NoTypeMethodTakesNoResultSlot) {
    TLocalVarTable t; // starts with the NoType return variable
    t.Append(new TVarParameter("p", BasicType::Numeric, PassingMode::ByValue));
    t.Append(new TVarNOfParm());
    t.firstIndex = -2;
    EXPECT_EQ(t.AssignIndexes(), 0);
    EXPECT_EQ(Valued(t, 1)->index, -2);
    EXPECT_EQ(Valued(t, 2)->index, -1);
    TEnvironment env = Env();
    t.Instantiate(env, Locality::Object);
    EXPECT_EQ(node_->stack.Count(), 2); // nothing pushed, nothing initialised below the frame
    EXPECT_EQ(node_->stack.At(0)->AsText(), std::string("Report"));
}

TEST_F(TVarTest, InitGivesEachSlotAnOwnedCopyOfTheDefault) {
    TVarVariable v("v", BasicType::Numeric);
    v.SetValue(TValue(3.0));
    v.index = 0;
    TEnvironment env = Env();
    // An owned value object is kept and gets the default's payload.
    node_->stack.Push(new TValueHandle(TValue("old")));
    TValue* kept = node_->stack.Top()->Value();
    v.Init(env, Locality::Object);
    EXPECT_EQ(node_->stack.Top()->Value(), kept);
    EXPECT_EQ(kept->AsNumeric(), 3.0);
    // A reference is detached first; the value it referred to stays as it was.
    TValue other("other");
    node_->stack.Top()->SetBorrowed(&other);
    v.Init(env, Locality::Object);
    EXPECT_EQ(node_->stack.Top()->GetMode(), TValueHandle::Owned);
    EXPECT_STREQ(other.AsText(), "other");
    // A NoType return variable initialises nothing; a typed one owns an empty value.
    TVarReturn none;
    none.index = 0;
    node_->stack.Top()->Reset();
    none.Init(env, Locality::Object);
    EXPECT_EQ(node_->stack.Top()->GetMode(), TValueHandle::Undefined);
    TVarReturn rect(BasicType::Rect);
    rect.index = 0;
    rect.Init(env, Locality::Object);
    EXPECT_EQ(node_->stack.Top()->GetMode(), TValueHandle::Owned);
}

TEST_F(TVarTest, ConstantsReferToTheirOwnValue) {
    // A stored constant whose handle has mode 1 and a value: the value is skipped.
    Rec r;
    r.id(TVarConstant::RttisEntry())
        .head("PI")
        .i32(7) // index (a constant takes none)
        .i32(2)
        .i32(0)
        .i32(2)                         // type Numeric, storage VARIABLE, visibility Local
        .raw(NumValue(3.14))            // the constant's value
        .raw(HandleOwned(NumValue(99))) // stored handle, mode 1
        .u8(0xEE);                      // the next record
    TMemoryIStream in(r.bytes);
    std::unique_ptr<TVarBase> var = ReadObjectAs<TVarBase>(TVarBase::RttisEntry(), in);
    EXPECT_EQ(in.Get(), 0xEE);
    auto* c = dynamic_cast<TVarConstant*>(var.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetStorage(), StorageType::CONSTANT);
    c->SetStorage(StorageType::VARIABLE);
    EXPECT_EQ(c->GetStorage(), StorageType::CONSTANT);
    TEnvironment env = Env();
    TValueHandle* h = c->GetValueHandle(env, Locality::Object);
    EXPECT_EQ(h->GetMode(), TValueHandle::Referenced);
    EXPECT_EQ(h->AsNumeric(), 3.14);
    TEnvironment deeper = Env();
    deeper.base[1] = 0;
    EXPECT_EQ(c->GetValueHandle(deeper, Locality::Global), h); // the same handle in every frame
    int32_t counter = 5;
    c->AssignIndex(counter);
    EXPECT_EQ(counter, 5);
    // A copy refers to its own value, not to the original's.
    std::unique_ptr<TVarBase> copy(c->Clone());
    auto* cc = static_cast<TVarConstant*>(copy.get());
    EXPECT_EQ(cc->handle.Value(), &cc->defaultValue);
    c->SetValue(TValue(1.0));
    EXPECT_EQ(cc->handle.AsNumeric(), 3.14);
    EXPECT_EQ(c->handle.AsNumeric(), 1.0);
}

TEST(TVarRecordTest, EveryClassRoundTripsTagged) {
    TVarTable t;
    t.Append(new TVarBase("base"));
    auto* valued = new TVarValued("valued");
    valued->type = BasicType::Flag;
    valued->visibility = Visibility::Export;
    t.Append(valued);
    auto* variable = new TVarVariable("var", BasicType::String);
    variable->SetValue(TValue("dflt"));
    variable->storage = StorageType::FIELD;
    t.Append(variable);
    t.Append(new TVarParameter("par", BasicType::Rect, PassingMode::ByReference));
    t.Append(new TVarReturn(BasicType::Numeric));
    t.Append(new TVarNOfParm());
    auto* constant = new TVarConstant();
    constant->SetValue(TValue(TId(4)));
    t.Append(constant);
    auto* imported = new TVarImported("imp");
    imported->bindings = {3, 0, 7};
    t.Append(imported);

    TMemoryOStream out;
    ASSERT_EQ(t.Save(out), 0); // numbers them first: 6 of them take a slot
    EXPECT_EQ(t.slotCount, 6);
    TMemoryIStream in(out.Bytes());
    TVarTable back;
    back.Load(in);
    EXPECT_EQ(in.Remaining(), 0u);
    ASSERT_EQ(back.Count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(&back.At(i)->GetRttisClass(), &t.At(i)->GetRttisClass()) << i;
        EXPECT_STREQ(back.At(i)->Name(), t.At(i)->Name()) << i;
    }
    EXPECT_EQ(static_cast<TVarVariable*>(back.At(2))->storage, StorageType::FIELD);
    EXPECT_STREQ(static_cast<TVarVariable*>(back.At(2))->defaultValue.AsText(), "dflt");
    EXPECT_EQ(static_cast<TVarParameter*>(back.At(3))->passingMode, PassingMode::ByReference);
    EXPECT_EQ(static_cast<TVarConstant*>(back.At(6))->handle.AsId().index, 4);
    EXPECT_EQ(static_cast<TVarImported*>(back.At(7))->bindings, (std::vector<int32_t>{3, 0, 7}));
    EXPECT_EQ(back.ParamCount(), 1);
}

TEST(TVarRecordTest, LocalTableLoadReplacesTheInitialReturnVariable) {
    TLocalVarTable source;
    source.Clear();
    source.Append(new TVarReturn(BasicType::Numeric));
    source.Append(new TVarNOfParm());
    source.firstIndex = -2;
    TMemoryOStream out;
    ASSERT_EQ(source.Save(out), 0);
    TLocalVarTable loaded; // holds its own NoType return variable
    TMemoryIStream in(out.Bytes());
    loaded.Load(in);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(static_cast<TVarReturn*>(loaded.At(0))->type, BasicType::Numeric);
    EXPECT_EQ(loaded.firstIndex, -2);
    EXPECT_EQ(loaded.slotCount, 0);
}

// A method's first index may reach the result slot, the arguments and the count a call puts below its
// frame, and no further: deeper entries are the caller's, and an imported variable bound there would free
// a value the caller still refers to.
TEST(TVarRecordTest, MethodFirstIndexStaysInsideWhatTheCallPushes) {
    const TRttisClass& ret = TVarReturn::RttisEntry();
    const TRttisClass& par = TVarParameter::RttisEntry();
    const TRttisClass& npar = TVarNOfParm::RttisEntry();
    const std::vector<uint8_t> local = Rec()
                                           .id(TVarVariable::RttisEntry())
                                           .head("x")
                                           .i32(0)
                                           .i32(2)
                                           .i32(0)
                                           .i32(2)
                                           .raw(NumValue(0))
                                           .bytes; // a Numeric local at 0
    const struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> vars;
        int32_t slots, first;
        bool accepted;
    } cases[] = {
        {"Numeric result, two parameters, a local: -4",
         {ParamLikeBytes(ret, "RETURN.VALUE", -4, BasicType::Numeric),
          ParamLikeBytes(par, "a", -3, BasicType::Numeric), ParamLikeBytes(par, "b", -2, BasicType::String),
          ParamLikeBytes(npar, "NPARM.VALUE", -1, BasicType::Numeric), local},
         1,
         -4,
         true},
        {"no result, one parameter: -2",
         {ParamLikeBytes(ret, "RETURN.VALUE", 0, BasicType::NoType),
          ParamLikeBytes(par, "p", -2, BasicType::Numeric),
          ParamLikeBytes(npar, "NPARM.VALUE", -1, BasicType::Numeric)},
         0,
         -2,
         true},
        {"no result, no parameters, an imported variable under the caller's entries",
         {ParamLikeBytes(ret, "RETURN.VALUE", 0, BasicType::NoType),
          ParamLikeBytes(npar, "NPARM.VALUE", -1, BasicType::Numeric),
          Rec().id(TVarImported::RttisEntry()).head("up").i32(-3).i32(2).i32(0).i32(2).u32(1).i32(0).bytes},
         0,
         -3,
         false},
        {"a NoType result gets no slot from a QDL caller",
         {ParamLikeBytes(ret, "RETURN.VALUE", 0, BasicType::NoType),
          ParamLikeBytes(par, "p", -3, BasicType::Numeric),
          ParamLikeBytes(npar, "NPARM.VALUE", -1, BasicType::Numeric)},
         0,
         -3,
         false},
        {"two argument counts do not make room for a second one",
         {ParamLikeBytes(ret, "RETURN.VALUE", -3, BasicType::Numeric),
          ParamLikeBytes(npar, "NPARM.VALUE", -2, BasicType::Numeric),
          ParamLikeBytes(npar, "NPARM.VALUE", -1, BasicType::Numeric)},
         0,
         -3,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rec r;
        r.u32(static_cast<uint32_t>(c.vars.size()));
        for (const auto& v : c.vars)
            r.raw(v);
        r.i32(c.slots).i32(c.first);
        TMemoryIStream in(r.bytes);
        TLocalVarTable t;
        if (c.accepted) {
            EXPECT_NO_THROW(t.Load(in));
            EXPECT_EQ(t.firstIndex, c.first);
        } else {
            EXPECT_THROW(t.Load(in), TExMalformedQdf);
            EXPECT_EQ(t.Count(), 0);
        }
    }
}
