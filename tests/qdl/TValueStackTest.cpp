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

// A stack that goes up and down across the 16-entry steps, as recursion does, and once far beyond them:
// after every push, pop and frame the capacity is what the step rule gives from the stack's history, and
// every entry still holds what was pushed there.
TEST(TValueStackTest, CapacityFollowsTheStepsWhileGoingUpAndDown) {
    TValueStack s;
    uint32_t capacity = 0; // the step rule, kept beside the stack
    auto afterRemoval = [&] {
        if (capacity - static_cast<uint32_t>(s.Count()) > 16)
            capacity -= 16;
    };
    auto check = [&](const char* what) {
        ASSERT_EQ(s.Capacity(), capacity) << what << " at " << s.Count();
        for (int32_t i = 0; i < s.Count(); ++i)
            ASSERT_EQ(s.At(i)->AsNumeric(), i) << what << " at " << s.Count();
    };
    // the top entry after each turn: small swings, a deep one far past the shrink, and back to nothing
    const int tops[] = {40, 20, 45, 3, 70, 30, 600, 5, 90, 0, 33, 0};
    for (int top : tops) {
        while (s.Count() < top) {
            if (static_cast<uint32_t>(s.Count()) == capacity)
                capacity += 16;
            s.Push(new TValueHandle(TValue(s.Count())));
            check("push");
        }
        while (s.Count() > top) {
            if (s.Count() % 3 == 0) {
                delete s.PopTop();
            } else {
                s.Pop(1);
            }
            afterRemoval();
            check("pop");
        }
    }
    // a frame made at once grows by count + n, also onto an array a shrink left longer (the 90 above)
    ASSERT_EQ(s.Count(), 0);
    ASSERT_EQ(capacity, 16u);
    TValueHandle* last = s.AddHandles(20);
    EXPECT_EQ(s.Capacity(), 36u);
    EXPECT_EQ(last->GetMode(), TValueHandle::Undefined);
    s.Clear();
    EXPECT_EQ(s.Capacity(), 0u);
    Fill(s, 1);
    EXPECT_EQ(s.Capacity(), 16u);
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
