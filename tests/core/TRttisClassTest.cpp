#include "core/TRttisClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/TCrc32.h"
#include "core/TExBase.h"
#include "core/TMemoryStream.h"
#include "core/TStr.h"
#include "tests/support/LeRecord.h"

namespace {
// The test classes live in a registry of their own, so they never move the ids of the real classes.
TRttisRegistry& TestRegistry() {
    static TRttisRegistry registry;
    return registry;
}

class TTestBase : public TRttisObject {
public:
    virtual int Load(TSimpleIStream& in) = 0;
    virtual int Save(TSimpleOStream& out) const = 0;
    static const TRttisClass& Rttis() {
        static TRttisClassImpl<TTestBase> entry("TTestBase", nullptr, TestRegistry());
        return entry;
    }
};

// Record: int32 value.
class TTestNumber : public TTestBase {
public:
    int32_t value = -1;
    int Load(TSimpleIStream& in) override { return ReadInt32(in, value) ? 0 : -1; }
    int Save(TSimpleOStream& out) const override { return WriteInt32(out, value) ? 0 : -1; }
    const TRttisClass& GetRttisClass() const override { return Rttis(); }
    static const TRttisClass& Rttis() {
        static TRttisClassImpl<TTestNumber> entry("TTestNumber", &TTestBase::Rttis(), TestRegistry());
        return entry;
    }
};

// Record: TStr text, then int32 count.
class TTestText : public TTestBase {
public:
    TStr text;
    int32_t count = -1;
    int Load(TSimpleIStream& in) override { return text.Load(in) == 0 && ReadInt32(in, count) ? 0 : -1; }
    int Save(TSimpleOStream& out) const override {
        return text.Save(out) == 0 && WriteInt32(out, count) ? 0 : -1;
    }
    const TRttisClass& GetRttisClass() const override { return Rttis(); }
    static const TRttisClass& Rttis() {
        static TRttisClassImpl<TTestText> entry("TTestText", &TTestBase::Rttis(), TestRegistry());
        return entry;
    }
};

// Derives from TTestText in C++ and in the registry.
class TTestTextMore : public TTestText {
public:
    const TRttisClass& GetRttisClass() const override { return Rttis(); }
    static const TRttisClass& Rttis() {
        static TRttisClassImpl<TTestTextMore> entry("TTestTextMore", &TTestText::Rttis(), TestRegistry());
        return entry;
    }
};

// Record: nothing; its Load throws as the loaders of damaged records do. Counts the live objects so the
// test sees the half-made one deleted.
class TTestThrowing : public TTestBase {
public:
    static inline int live = 0;
    TTestThrowing() { ++live; }
    ~TTestThrowing() override { --live; }
    int Load(TSimpleIStream&) override { throw TExBase("record damaged"); }
    int Save(TSimpleOStream&) const override { return 0; }
    const TRttisClass& GetRttisClass() const override { return Rttis(); }
    static const TRttisClass& Rttis() {
        static TRttisClassImpl<TTestThrowing> entry("TTestThrowing", &TTestBase::Rttis(), TestRegistry());
        return entry;
    }
};

// What RegisterCoreClasses-style functions do: reach every entry once.
void RegisterTestClasses() {
    TTestBase::Rttis();
    TTestNumber::Rttis();
    TTestText::Rttis();
    TTestTextMore::Rttis();
    TTestThrowing::Rttis();
}

uint32_t Crc(const char* name) {
    return TCrc32::Of(name);
}

TMemoryIStream Bytes(const TMemoryOStream& out) {
    return TMemoryIStream(out.Bytes());
}
} // namespace

TEST(TRttisClass, IdsAreTheCrcOfTheName) {
    RegisterTestClasses();
    EXPECT_EQ(TTestNumber::Rttis().Id(), Crc("TTestNumber"));
    EXPECT_EQ(TTestText::Rttis().Id(), Crc("TTestText"));
    EXPECT_EQ(TestRegistry().FindById(Crc("TTestText")), &TTestText::Rttis());
    EXPECT_EQ(TestRegistry().FindByName("TTestNumber"), &TTestNumber::Rttis());
    EXPECT_EQ(TRttisRegistry::Default().FindByName("TTestNumber"), nullptr);
    EXPECT_TRUE(TTestTextMore::Rttis().IsA(TTestBase::Rttis()));
    EXPECT_TRUE(TTestText::Rttis().IsA(TTestText::Rttis()));
    EXPECT_FALSE(TTestText::Rttis().IsA(TTestTextMore::Rttis()));
    EXPECT_FALSE(TTestNumber::Rttis().IsA(TTestText::Rttis()));
}

// Names with equal CRC-32: "plumless"/"buckeroo" is a known pair; the others were made to match (or to hit
// the pair's id + 1). Whatever the order of registration, each name ends at the same id.
TEST(TRttisClass, ClashRuleIndependentOfOrder) {
    const uint32_t c = Crc("plumless");
    ASSERT_EQ(Crc("buckeroo"), c);
    ASSERT_EQ(Crc("z556NWcs"), c);
    ASSERT_EQ(Crc("T336wTYa"), c);
    ASSERT_EQ(Crc("q847INDt"), c + 1);
    struct Expect {
        const char* name;
        uint32_t offset; // id - c
    };
    const std::vector<std::vector<Expect>> cases = {
        {{"buckeroo", 0}, {"plumless", 1}},
        {{"buckeroo", 0}, {"plumless", 1}, {"z556NWcs", 2}}, // greater than both: c + 2
        {{"T336wTYa", 0}, {"buckeroo", 1}, {"plumless", 2}}, // lower than both: takes c
        {{"buckeroo", 0}, {"plumless", 1}, {"q847INDt", 2}}, // a natural c + 1 is pushed on
        {{"T336wTYa", 0}, {"buckeroo", 1}, {"plumless", 2}, {"z556NWcs", 3}},
    };
    for (const auto& expected : cases) {
        std::vector<size_t> order(expected.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        do {
            TRttisRegistry registry;
            std::vector<std::unique_ptr<TRttisClassImpl<TTestNumber>>> entries(expected.size());
            std::string trace;
            for (size_t i : order) {
                entries[i] =
                    std::make_unique<TRttisClassImpl<TTestNumber>>(expected[i].name, nullptr, registry);
                trace += std::string(expected[i].name) + " ";
            }
            SCOPED_TRACE(trace);
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(entries[i]->Id(), c + expected[i].offset) << expected[i].name;
                EXPECT_EQ(registry.FindById(c + expected[i].offset), entries[i].get());
            }
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

TEST(TRttisClass, SignedOrderAndLeavingTheRegistry) {
    TRttisRegistry registry;
    ASSERT_LT(static_cast<int32_t>(Crc("alpha")), 0);     // 0xD0E0396A: top bit set
    ASSERT_GT(static_cast<int32_t>(Crc("TopBitSet")), 0); // 0x3FE35556
    TRttisClassImpl<TTestNumber> positive("TopBitSet", nullptr, registry);
    {
        TRttisClassImpl<TTestNumber> negative("alpha", nullptr, registry);
        ASSERT_EQ(registry.Count(), 2u);
        EXPECT_EQ(registry.At(0), &negative); // the negative id sorts first
        EXPECT_EQ(registry.At(1), &positive);
        // The lookup stops at the first greater id; in unsigned order it would miss the negative one.
        EXPECT_EQ(registry.FindById(Crc("alpha")), &negative);
        EXPECT_EQ(registry.FindById(Crc("TopBitSet")), &positive);
        EXPECT_EQ(registry.FindById(Crc("alpha") + 1), nullptr);
    }
    EXPECT_EQ(registry.Count(), 1u);
    EXPECT_EQ(registry.FindById(Crc("alpha")), nullptr);
}

TEST(TRttisClass, TaggedRecordsRoundTrip) {
    RegisterTestClasses();
    TTestNumber number;
    number.value = 0x01020304;
    TTestTextMore text;
    text.text = "hello";
    text.count = 9;
    TMemoryOStream out;
    ASSERT_EQ(number.GetRttisClass().WriteObject(out, number), 0);
    ASSERT_EQ(text.GetRttisClass().WriteObject(out, text), 0);
    const uint32_t id = Crc("TTestNumber");
    const std::vector<uint8_t> head = LeRecord().u32(id).u32(0x01020304).bytes; // class id, then the value
    ASSERT_GE(out.Bytes().size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(out.Bytes().begin(), out.Bytes().begin() + 8), head);

    TMemoryIStream in = Bytes(out);
    std::unique_ptr<TRttisObject> first(TTestBase::Rttis().ReadObject(in));
    ASSERT_EQ(&first->GetRttisClass(), &TTestNumber::Rttis());
    EXPECT_EQ(static_cast<TTestNumber*>(first.get())->value, 0x01020304);
    std::unique_ptr<TTestText> second = ReadObjectAs<TTestText>(TTestText::Rttis(), in);
    EXPECT_EQ(&second->GetRttisClass(), &TTestTextMore::Rttis());
    EXPECT_STREQ(second->text.c_str(), "hello");
    EXPECT_EQ(second->count, 9);
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(TRttisClass, BadRecordsThrowAndLeakNothing) {
    RegisterTestClasses();
    TTestText text;
    text.text = "abc";
    text.count = 1;
    TMemoryOStream good;
    ASSERT_EQ(TTestText::Rttis().WriteObject(good, text), 0);
    const std::vector<uint8_t>& record = good.Bytes(); // id(4) len(2) "abc" count(4)

    auto idBytes = [](uint32_t id) { return LeRecord().u32(id).bytes; };
    // A record cut inside its fields: the half-loaded object is deleted (AddressSanitizer checks leaks).
    for (size_t cut = 4; cut < record.size(); ++cut) {
        SCOPED_TRACE(cut);
        TMemoryIStream in(std::vector<uint8_t>(record.begin(), record.begin() + static_cast<ptrdiff_t>(cut)));
        try {
            delete TTestBase::Rttis().ReadObject(in);
            FAIL() << "a cut record loaded";
        } catch (const TRttisReadError& e) {
            EXPECT_EQ(e.GetReason(), TRttisReadError::LoadFailed);
            EXPECT_STREQ(e.Text().c_str(), "RTTIS: Loading an object of class TTestText failed");
        }
    }
    {
        TMemoryIStream in(std::vector<uint8_t>{0x01, 0x02});
        EXPECT_THROW(TTestBase::Rttis().ReadObject(in), TRttisReadError);
    }
    {
        TMemoryIStream in(idBytes(Crc("TTestNoSuchClass")));
        EXPECT_THROW(TTestBase::Rttis().ReadObject(in), TRttisClassNotFound);
    }
    {
        TMemoryIStream in(idBytes(Crc("TTestBase"))); // an abstract class cannot be made
        try {
            delete TTestBase::Rttis().ReadObject(in);
            FAIL();
        } catch (const TRttisReadError& e) {
            EXPECT_EQ(e.GetReason(), TRttisReadError::CannotCreate);
        }
    }
    {
        // A Load that throws: its own exception reaches the caller, and the object is gone.
        TMemoryIStream in(idBytes(Crc("TTestThrowing")));
        try {
            delete TTestBase::Rttis().ReadObject(in);
            FAIL();
        } catch (const TExBase& e) {
            EXPECT_STREQ(e.Message().c_str(), "record damaged");
        }
        EXPECT_EQ(TTestThrowing::live, 0);
    }
    {
        TMemoryIStream in(record); // a TTestText where a TTestNumber is expected
        try {
            delete TTestNumber::Rttis().ReadObject(in);
            FAIL();
        } catch (const TRttisBadCast& e) {
            EXPECT_STREQ(e.Actual(), "TTestText");
            EXPECT_STREQ(e.Expected(), "TTestNumber");
        }
    }
}
