// The value stack: growth and shrink steps, checked positions, the dump.
#include <gtest/gtest.h>

#include <sstream>

#include "qdl/TExQdl.h"
#include "qdl/TValue.h"

namespace {

void Fill(TValueStack& s, int n) {
    for (int i = 0; i < n; ++i)
        s.Push(new TValueHandle(TValue(i)));
}

} // namespace

TEST(TValueStackTest, GrowsBy16AndShrinksBy16) {
    struct Case {
        int pushes;    // entries pushed one by one
        int pop;       // then Pop(pop)
        int32_t count; // expected afterwards
        uint32_t capacity;
    } cases[] = {
        {1, 0, 1, 16},   {16, 0, 16, 16},  {17, 0, 17, 32},
        {40, 0, 40, 48}, {40, 10, 30, 32}, // 18 free slots: one step back
        {17, 1, 16, 32},                   // exactly 16 free: no shrink
        {48, 48, 0, 32},                   // one step per removal, not down to the count
    };
    for (const Case& c : cases) {
        TValueStack s;
        Fill(s, c.pushes);
        s.Pop(c.pop);
        EXPECT_EQ(s.Count(), c.count) << c.pushes << "/" << c.pop;
        EXPECT_EQ(s.Capacity(), c.capacity) << c.pushes << "/" << c.pop;
    }
}

TEST(TValueStackTest, AddHandlesGrowsByCountPlusN) {
    TValueStack s;
    Fill(s, 10);                           // capacity 16
    TValueHandle* last = s.AddHandles(10); // 20 needed: 16 + 20
    EXPECT_EQ(s.Count(), 20);
    EXPECT_EQ(s.Capacity(), 36u);
    EXPECT_EQ(last, s.Top());
    EXPECT_EQ(last->GetMode(), TValueHandle::Undefined);
    EXPECT_EQ(s.AddHandles(0), nullptr);
    EXPECT_EQ(s.Count(), 20);
}

TEST(TValueStackTest, RejectsWhatWouldLeaveTheArray) {
    TValueStack s;
    Fill(s, 3);
    EXPECT_THROW(s.Pop(4), TExMalformedQdf);
    EXPECT_THROW(s.Pop(-1), TExMalformedQdf);
    EXPECT_EQ(s.Count(), 3); // nothing removed by a refused Pop
    EXPECT_THROW(s.At(3), TExMalformedQdf);
    EXPECT_THROW(s.At(-1), TExMalformedQdf);
    EXPECT_THROW(s.AddHandles(-5), TExMalformedQdf);
    EXPECT_THROW(s.AddHandles(TValueStack::MaxEntries), TExQdlRuntimeError);
    s.Pop(3);
    EXPECT_THROW(s.PopTop(), TExMalformedQdf);
    EXPECT_THROW(s.Top(), TExMalformedQdf);
}

TEST(TValueStackTest, PopTopHandsOverTheEntry) {
    TValueStack s;
    Fill(s, 2);
    TValueHandle* h = s.PopTop();
    EXPECT_EQ(h->AsNumeric(), 1.0);
    EXPECT_EQ(s.Count(), 1);
    delete h;
}

TEST(TValueStackTest, Dump) {
    TValueStack s;
    std::ostringstream empty;
    s.Dump(empty);
    EXPECT_EQ(empty.str(), "VALUE TABLE\n (empty)\n");

    TValue variable("v");
    s.Push(new TValueHandle(TValue(0.25)));
    s.Push(new TValueHandle(&variable, false));
    s.Push(new TValueHandle());
    std::ostringstream os;
    s.Dump(os);
    EXPECT_EQ(os.str(), "VALUE TABLE\n  (0) <OWNED:0.25>\n  (1) <REFERENCED:v>\n  (2) <UNDEFINED>\n  \n");
}
