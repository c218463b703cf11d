// Values and handles: kinds, conversions, printed forms and the stored forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <sstream>

#include "QdlTestSupport.h"
#include "core/TMemoryStream.h"
#include "qdl/TEnum.h"
#include "qdl/TExQdl.h"
#include "qdl/TValue.h"
#include "tests/support/Printed.h"

using qdltest::Rec;

namespace {

std::string CastMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const TExCastError& e) {
        return e.Text().c_str();
    }
    return "(no exception)";
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(TEnumTest, TextsAndRejections) {
    EXPECT_STREQ(TEnum::Text(Operator::Neg), "'-'");
    EXPECT_STREQ(TEnum::Text(Operator::Sub), "'-'");
    EXPECT_STREQ(TEnum::Text(StorageType::FIELD), "FIELD   ");
    EXPECT_STREQ(TEnum::Text(Visibility::Local), "Local   ");
    EXPECT_STREQ(TEnum::Text(BasicType::AnyType), "AnyType");
    try {
        TEnum::Text(static_cast<Locality>(3));
        FAIL() << "no exception";
    } catch (const TExNotFound& e) {
        EXPECT_STREQ(e.Message().c_str(), "TEnum::Print (Locality)");
        EXPECT_STREQ(e.Data().c_str(), "New Locality?");
        EXPECT_STREQ(e.Text().c_str(), "SEARCH FAILED TEnum::Print (Locality)  DATA NOT FOUND:New Locality?");
    }
    EXPECT_THROW(TEnum::Text(static_cast<BasicType>(-1)), TExNotFound);
    EXPECT_THROW(TEnum::Text(static_cast<PassingMode>(2)), TExNotFound);
    // Messages about bad files never fail while they are being built.
    EXPECT_STREQ(BasicTypeName(static_cast<BasicType>(99)), "UnknownType");
}

// The one rule for report numbers used as integers.
TEST(NumericToInt32Test, TruncatesTowardZeroAndSaturates) {
    struct Case {
        double x;
        int32_t expected;
    } cases[] = {
        {-2.7, -2},
        {2.7, 2},
        {-0.0, 0},
        {0.999, 0},
        {2147483647.0, INT32_MAX},
        {2147483647.9, INT32_MAX},
        {2147483648.0, INT32_MAX},
        {3e9, INT32_MAX},
        {-2147483648.0, INT32_MIN},
        {-2147483648.9, INT32_MIN},
        {-3e9, INT32_MIN},
        {kInf, INT32_MAX},
        {-kInf, INT32_MIN},
        {kNaN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumericToInt32(c.x), c.expected) << c.x;
    EXPECT_EQ(TValue(-2.7).AsInt(), -2);
}

TEST(FormatNumberTest, PrintForms) {
    struct Case {
        double x;
        const char* text;
    } cases[] = {
        {1.5, "1.5"},
        {2, "2"},
        {100, "100"},
        {1.0 / 3, "0.3333333333"},
        {0.1, "0.1"},
        {1e-40, "0"}, // below the smallest normal float
        {123456.789, "123456.789"},
        {-0.5, "-0.5"},
        {3e38, "300000000000000012135895401846682943488"},
        {4e38, "0"}, // above the largest float
        {-0.0, "0"},
        {-1e-13, "0"}, // rounds to 10 decimals of zero: no "-0"
        {kInf, "0"},   // above the largest float, like 4e38
        {-kInf, "0"},  // likewise
        {std::numeric_limits<double>::max(), "0"},
        {-std::numeric_limits<double>::denorm_min(), "0"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FormatNumber(c.x).c_str(), c.text) << c.x;
}

// NaN is no magnitude outside the float range: it counts ten decimals and prints in the C library's
// "%.10f" form, which has no '.' to strip after.
TEST(FormatNumberTest, NaNPrintsAsTheCLibraryPrintsItWithTenDecimals) {
    for (double nan : {kNaN, -kNaN}) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.10f", nan);
        EXPECT_STREQ(FormatNumber(nan).c_str(), expected);
    }
    EXPECT_STREQ(FormatNumber(kNaN).c_str(), "nan");
    EXPECT_STREQ(FormatNumber(-kNaN).c_str(), "-nan");
    EXPECT_EQ(Printed(TValue(kNaN)), "nan");
}

TEST(TValueTest, KindsChecksAndCastErrors) {
    TValue empty;
    EXPECT_EQ(empty.Kind(), BasicType::NoType);
    EXPECT_NO_THROW(empty.CheckType(BasicType::NoType));
    EXPECT_EQ(CastMessage([&] { empty.CheckType(BasicType::Numeric); }),
              "Type cast error: expected Numeric but got a NoType");
    TValue s("abc");
    EXPECT_EQ(CastMessage([&] { s.AsNumeric(); }), "Type cast error: expected Numeric but got a String");
    EXPECT_STREQ(s.AsText(), "abc");

    EXPECT_EQ(TValue::FromCoordinate(BadValue).AsNumeric(), -12345);
    EXPECT_EQ(TValue::FromCoordinate(7).AsNumeric(), 7);

    // Fresh payloads: Numeric 0.0 (not an arbitrary number), Point undefined, IndexId -1, String null.
    TValue v;
    v.SetType(BasicType::Numeric);
    EXPECT_EQ(v.AsNumeric(), 0.0);
    v.SetType(BasicType::Point);
    EXPECT_FALSE(v.AsPoint().IsValid());
    v.SetType(BasicType::IndexId);
    EXPECT_EQ(v.AsId().index, -1);
    v.SetType(BasicType::String);
    EXPECT_TRUE(v.AsString().IsNull());
    v.SetType(BasicType::AnyType);
    EXPECT_TRUE(v.IsEmpty());
}

TEST(TValueTest, EqualityAndAssignment) {
    EXPECT_TRUE(TValue().Equals(TValue())); // two empty values
    EXPECT_FALSE(TValue().Equals(TValue(1)));
    EXPECT_FALSE(TValue(1).Equals(TValue("1")));                               // kinds differ
    EXPECT_TRUE(TValue("").Equals(TValue(static_cast<const char*>(nullptr)))); // null equals ""
    EXPECT_TRUE(TValue(TVector(BadValue, 3)).Equals(TValue(TVector(-12345, 3))));

    TValue a(TRect(0, 0, 10, 20));
    TValue b;
    b.Assign(a);
    b.AsRect().p2.x = 99;
    EXPECT_EQ(a.AsRect().p2.x, 10); // a copy, not shared
    b.Assign(b);                    // self-assignment keeps the value
    EXPECT_EQ(b.AsRect().p2.x, 99);

    TValue null(static_cast<const char*>(nullptr));
    TValue copy(null);
    EXPECT_TRUE(copy.AsString().IsNull()); // a null text stays null through Clone
}

TEST(TValueTest, PrintedForms) {
    EXPECT_EQ(Printed(TValue()), "NULL");
    EXPECT_EQ(Printed(TValue(0.25)), "0.25");
    EXPECT_EQ(Printed(TValue(TVector(100, 200))), "(100,200)");
    EXPECT_EQ(Printed(TValue(TRect(0, 0, 10, 20))), "{(0,0),(10,20)}");
    EXPECT_EQ(Printed(TValue(TFlag(5))), "FLG:101");
    EXPECT_EQ(Printed(TValue(TId(3))), "ID:3");
    EXPECT_EQ(Printed(TValue(TId(-1))), "ID:BAD");
    EXPECT_EQ(Printed(TValueHandle(TValue(0.25))), "<OWNED:0.25>");
    EXPECT_EQ(Printed(TValueHandle()), "<UNDEFINED>");
    TValue target("x");
    EXPECT_EQ(Printed(TValueHandle(&target, false)), "<REFERENCED:x>");
}

// Reading value records: what each kind number gives and how many bytes it takes.
TEST(TValueTest, RecordReadingTable) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes; // the record, followed by one spare byte 0xEE
        int result;                 // Load's result
        BasicType kind;
        const char* printed;
        size_t consumed;
    } cases[] = {
        {"NoType", Rec().i32(0).bytes, 0, BasicType::NoType, "NULL", 4},
        {"String", Rec().i32(1).str("hi").bytes, 0, BasicType::String, "hi", 8},
        {"null String", Rec().i32(1).str(nullptr).bytes, 0, BasicType::String, "", 6},
        {"Numeric", Rec().i32(2).f64(-1.25).bytes, 0, BasicType::Numeric, "-1.25", 12},
        {"Point", Rec().i32(3).i32(5).i32(BadValue).bytes, 0, BasicType::Point, "(5,*BAD*)", 12},
        {"Rect", Rec().i32(4).i32(0).i32(1).i32(2).i32(3).bytes, 0, BasicType::Rect, "{(0,1),(2,3)}", 20},
        {"Flag", Rec().i32(5).u32(6).bytes, 0, BasicType::Flag, "FLG:110", 8},
        {"IndexId", Rec().i32(6).i32(-7).bytes, 0, BasicType::IndexId, "ID:BAD", 8},
        {"AnyType", Rec().i32(7).bytes, 0, BasicType::NoType, "NULL", 4},
        {"unknown", Rec().i32(99).bytes, 0, BasicType::NoType, "NULL", 4},
        {"cut kind", Rec().u8(2).u8(0).bytes, -1, BasicType::NoType, "NULL", 2},
        {"cut Numeric", Rec().i32(2).u32(0).bytes, -1, BasicType::NoType, "NULL", 8},
        {"cut String", Rec().i32(1).u8(3).u8(0).u8('a').u8('b').bytes, -1, BasicType::NoType, "NULL", 8},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = c.bytes;
        bytes.push_back(0xEE); // the next record's first byte, when the value is whole
        if (c.result != 0)
            bytes.pop_back();
        TMemoryIStream in(bytes);
        TValue v(42);
        EXPECT_EQ(v.Load(in), c.result);
        EXPECT_EQ(v.Kind(), c.kind);
        EXPECT_EQ(Printed(v), c.printed);
        EXPECT_EQ(in.Position(), c.consumed);
    }
}

TEST(TValueTest, SaveLoadRoundTrip) {
    const TValue values[] = {TValue(),
                             TValue("text"),
                             TValue(-0.5),
                             TValue(TVector(1, BadValue)),
                             TValue(TRect(1, 2, 3, 4)),
                             TValue(TFlag(9)),
                             TValue(TId(12))};
    for (const TValue& v : values) {
        TMemoryOStream out;
        ASSERT_EQ(v.Save(out), 0);
        TMemoryIStream in(out.Bytes());
        TValue back;
        ASSERT_EQ(back.Load(in), 0);
        EXPECT_TRUE(back.Equals(v)) << Printed(v);
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(TValueHandleTest, RecordModes) {
    struct Case {
        std::vector<uint8_t> bytes;
        TValueHandle::Mode mode;
        const char* printed;
        size_t consumed;
    } cases[] = {
        {{0}, TValueHandle::Undefined, "<UNDEFINED>", 1},
        {Rec().u8(1).i32(2).f64(3).bytes, TValueHandle::Owned, "<OWNED:3>", 13},
        {Rec().u8(1).i32(0).bytes, TValueHandle::Owned, "<OWNED:NULL>", 5},
        {{2}, TValueHandle::Undefined, "<UNDEFINED>", 1}, // a reference cannot be stored
        {{9}, TValueHandle::Undefined, "<UNDEFINED>", 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.bytes;
        bytes.push_back(0xEE);
        TMemoryIStream in(bytes);
        TValueHandle h(TValue(1));
        EXPECT_EQ(h.Load(in), 0);
        EXPECT_EQ(h.GetMode(), c.mode);
        EXPECT_EQ(Printed(h), c.printed);
        EXPECT_EQ(in.Position(), c.consumed);
    }
    TMemoryIStream cut(Rec().u8(1).i32(2).u32(0).bytes);
    TValueHandle h;
    EXPECT_EQ(h.Load(cut), -1);
    EXPECT_EQ(h.GetMode(), TValueHandle::Undefined);
}

// A handle without value is NoType for every check: the cast error, never a null dereference.
TEST(TValueHandleTest, HandleWithoutValueIsNoType) {
    TValueHandle h;
    EXPECT_EQ(h.Kind(), BasicType::NoType);
    EXPECT_EQ(CastMessage([&] { h.AsNumeric(); }), "Type cast error: expected Numeric but got a NoType");
    EXPECT_EQ(CastMessage([&] { h.AsRect(); }), "Type cast error: expected Rect but got a NoType");
    EXPECT_NO_THROW(h.CheckType(BasicType::NoType));
    EXPECT_EQ(h.Checked(BasicType::NoType).Kind(), BasicType::NoType);
}

TEST(TValueHandleTest, OwnershipAndCopies) {
    TValue variable(1.0);
    TValueHandle ref(&variable, false);
    TValueHandle owned(&variable, true); // a copy: the variable stays the caller's
    owned.AsNumeric() = 5;
    EXPECT_EQ(variable.AsNumeric(), 1.0);

    TValueHandle refCopy(ref); // a reference is shared
    refCopy.AsNumeric() = 2;
    EXPECT_EQ(variable.AsNumeric(), 2.0);
    TValueHandle ownedCopy(owned); // an owned value is copied
    ownedCopy.AsNumeric() = 6;
    EXPECT_EQ(owned.AsNumeric(), 5.0);

    // SetOwnedCopy on a reference detaches it and leaves the other value alone, also when given that value.
    ref.SetOwnedCopy(*ref.Value());
    EXPECT_EQ(ref.GetMode(), TValueHandle::Owned);
    ref.AsNumeric() = 7;
    EXPECT_EQ(variable.AsNumeric(), 2.0);
    // MakeOwned keeps an owned value object.
    TValue* before = ref.Value();
    ref.MakeOwned();
    EXPECT_EQ(ref.Value(), before);
    // Borrowing its own value would leave a dangling reference; it keeps owning it.
    ref.SetBorrowed(ref.Value());
    EXPECT_EQ(ref.GetMode(), TValueHandle::Owned);
    ref.SetBorrowed(&variable);
    EXPECT_EQ(ref.GetMode(), TValueHandle::Referenced);
    ref.Assign(ref);
    EXPECT_EQ(ref.Value(), &variable);
}
