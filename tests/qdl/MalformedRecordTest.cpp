// Damaged records: every one ends in a reported exception, in bounded time and memory.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "QdlTestSupport.h"
#include "core/OEBase.h"
#include "core/TExBase.h"
#include "core/TMemoryStream.h"
#include "qdl/TCode.h"
#include "qdl/TExQdl.h"
#include "qdl/TInstruction.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClassTable.h"

using namespace qdltest;

namespace {

enum class Family { Malformed, Registry };

// Runs f and names the family of what it threw ("none" when it returned).
std::string Outcome(const std::function<void()>& f) {
    // Handlers are tried from the top, so a malformed record is named before the TExBase handler
    // can take it. What belongs to none of the three families, std::bad_alloc for instance, leaves
    // this function and fails the test, so a huge count must not end in a failed allocation.
    try {
        f();
    } catch (const TExMalformedQdf&) {
        return "malformed";
    } catch (const TExBase& e) {
        return std::string("other TExBase: ") + e.Text().c_str();
    } catch (const OEBase&) {
        return "registry";
    }
    return "none";
}

std::string LoadTable(const std::vector<uint8_t>& bytes) {
    return Outcome([&] {
        TMemoryIStream in(bytes);
        TNodeClassTable table;
        // The table lives inside the lambda and is gone once Outcome's own handlers run, so its
        // state after a failed load has to be looked at here.
        try {
            table.Load(in);
        } catch (...) {
            // EXPECT and not ASSERT: a fatal assertion would return from the lambda, drop the
            // exception and make Outcome answer "none".
            EXPECT_EQ(table.Count(), 0); // a damaged table keeps nothing
            throw;
        }
    });
}

} // namespace

TEST(MalformedRecordTest, ClassTables) {
    // Each case changes a single knob, so the outcome can be put down to that value. Many sit
    // right at a limit: classCount 3 is one more than stored, so two classes exist and index 2 is
    // the first outside. Method link, default class and top class are tried with -2, and nothing
    // is claimed here about -1 for them.
    struct Case {
        const char* what;
        std::function<void(TableKnobs&)> tweak;
        const char* outcome;
    } cases[] = {
        {"variable index at the slot count", [](TableKnobs& k) { k.rootVarIndex = 2; }, "malformed"},
        {"negative variable index", [](TableKnobs& k) { k.rootVarIndex = -1; }, "malformed"},
        {"negative slot count", [](TableKnobs& k) { k.rootSlots = -1; }, "malformed"},
        {"slot count above the variables", [](TableKnobs& k) { k.rootSlots = 3; }, "malformed"},
        {"huge slot count", [](TableKnobs& k) { k.rootSlots = INT32_MAX; }, "malformed"},
        {"negative method slot count", [](TableKnobs& k) { k.localsSlots = -5; }, "malformed"},
        {"first index below the variables", [](TableKnobs& k) { k.localsFirst = -3; }, "malformed"},
        {"positive first index", [](TableKnobs& k) { k.localsFirst = 1; }, "malformed"},
        {"method link past the methods", [](TableKnobs& k) { k.methodLink = 1; }, "malformed"},
        {"method link -2", [](TableKnobs& k) { k.methodLink = -2; }, "malformed"},
        {"system table 8", [](TableKnobs& k) { k.sysTable = 8; }, "malformed"},
        {"system table -1", [](TableKnobs& k) { k.sysTable = -1; }, "malformed"},
        {"system index -1", [](TableKnobs& k) { k.sysIndex = -1; }, "malformed"},
        {"default class past the classes", [](TableKnobs& k) { k.portDefault = 2; }, "malformed"},
        {"default class -2", [](TableKnobs& k) { k.portDefault = -2; }, "malformed"},
        {"allowed class past the classes", [](TableKnobs& k) { k.portAllowed = 5; }, "malformed"},
        {"allowed class -1", [](TableKnobs& k) { k.portAllowed = -1; }, "malformed"},
        {"allowed parent past the classes", [](TableKnobs& k) { k.childParent0 = 2; }, "malformed"},
        {"top class past the classes", [](TableKnobs& k) { k.topClass = 2; }, "malformed"},
        {"top class -2", [](TableKnobs& k) { k.topClass = -2; }, "malformed"},
        {"one class more than stored", [](TableKnobs& k) { k.classCount = 3; }, "malformed"},
        {"four billion classes", [](TableKnobs& k) { k.classCount = 0xFFFFFFFF; }, "malformed"},
        {"a billion variables", [](TableKnobs& k) { k.rootVarCount = 0x40000000; }, "malformed"},
        {"unknown variable class", [](TableKnobs& k) { k.rootVarClassId = 0x12345678; }, "registry"},
        {"a method where a variable belongs",
         [](TableKnobs& k) { k.rootVarClassId = TCode::RttisEntry().Id(); }, "registry"},
        {"abstract instruction",
         [](TableKnobs& k) { k.instructionClassId = TInstruction::RttisEntry().Id(); }, "registry"},
        {"unknown instruction", [](TableKnobs& k) { k.instructionClassId = 0x0BADF00D; }, "registry"},
    };
    // Without this baseline a broken builder could make the cases below pass for the wrong reason.
    ASSERT_EQ(LoadTable(ClassTableBytes()), "none");
    for (const Case& c : cases) {
        TableKnobs k;
        c.tweak(k);
        EXPECT_EQ(LoadTable(ClassTableBytes(k)), c.outcome) << c.what;
    }
}

TEST(MalformedRecordTest, EveryCutOfAClassTableIsReported) {
    const std::vector<uint8_t> bytes = ClassTableBytes();
    // n is the number of bytes kept, from 0 (an empty stream) to one short of the whole; the full
    // table is left out because ClassTables expects it to load.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        const std::string outcome = LoadTable(cut);
        EXPECT_TRUE(outcome == "malformed" || outcome == "registry") << n << ": " << outcome;
    }
}

namespace {

// Reads a node record from memory under a Root parent (or as the root).
class NodeRecordTest : public RootNodeTest {
protected:
    // Reading happens in the TNode constructor, so a damaged record shows up as a throwing
    // constructor and no node is left to destroy. With asChild the fixture's node_ is the parent;
    // without it the parent is null and the record is read as a root.
    std::string Read(const NodeRec& r, bool asChild) {
        return Outcome([&] {
            TMemoryIStream in(NodeBytes(r));
            TNode node(asChild ? node_.get() : nullptr, &table_, in);
        });
    }
};

} // namespace

TEST_F(NodeRecordTest, DamagedNodeRecords) {
    struct Case {
        const char* what;
        std::function<void(NodeRec&)> tweak;
        bool asChild;
    } cases[] = {
        {"class index past the table", [](NodeRec& r) { r.classIndex = 2; }, false},
        {"class index -1", [](NodeRec& r) { r.classIndex = -1; }, false},
        {"child port past the ports",
         [](NodeRec& r) {
             // Ports 0 and 1 exist, as the pass counter cases show by taking one entry as too few
             // and three as too many, so 2 is the first port outside.
             r.children = {{1, 2, 0}};
         },
         false},
        {"child port -1",
         [](NodeRec& r) {
             r.children = {{1, -1, 0}};
         },
         false},
        {"fewer handles than slots", [](NodeRec& r) { r.handles.pop_back(); }, false},
        {"four billion handles", [](NodeRec& r) { r.handleCount = 0xFFFFFFFF; }, false},
        {"more handles stored than present", [](NodeRec& r) { r.handleCount = 3; }, false},
        {"fewer pass counters than ports", [](NodeRec& r) { r.pass = {0}; }, false},
        {"more pass counters than ports",
         [](NodeRec& r) {
             r.pass = {0, 0, 0};
         },
         false},
        {"huge pass counter count", [](NodeRec& r) { r.passCount = 0x7FFFFFFF; }, false},
        {"huge child count", [](NodeRec& r) { r.childCount = 0x7FFFFFFF; }, false},
        {"parent slot past the allowed parents",
         [](NodeRec& r) {
             // ChildRec replaces the whole record, so the damage has to be set after it. Read
             // unchanged, the same record is accepted (see the second baseline below), which
             // leaves parentSlot as the one difference.
             r = ChildRec(1);
             r.parentSlot = 2;
         },
         true},
        {"parent slot -1 under a parent",
         [](NodeRec& r) {
             r = ChildRec(1);
             r.parentSlot = -1;
         },
         true},
        {"handle value cut",
         [](NodeRec& r) {
             // Two handles remain and the first stays good, so it is the short second value that
             // has to be noticed, not a wrong handle count.
             r.handles = {r.handles[0], {1, 2, 0, 0, 0, 1}};
         },
         false},
    };
    ASSERT_EQ(Read(NodeRec(), false), "none");
    ASSERT_EQ(Read(ChildRec(1), true), "none");
    for (const Case& c : cases) {
        NodeRec r;
        c.tweak(r);
        EXPECT_EQ(Read(r, c.asChild), "malformed") << c.what;
    }
}

TEST_F(NodeRecordTest, EveryCutOfANodeRecordIsReported) {
    NodeRec r;
    r.children = {{4, 0, 0}, {5, 1, 2}};
    const std::vector<uint8_t> bytes = NodeBytes(r);
    for (size_t n = 0; n < bytes.size(); ++n) {
        const std::string outcome = Outcome([&] {
            TMemoryIStream in(bytes.data(), n);
            TNode node(nullptr, &table_, in);
        });
        // Unlike the class table, a node record has one permitted outcome here: malformed, even
        // for zero bytes.
        EXPECT_EQ(outcome, "malformed") << n;
    }
}
