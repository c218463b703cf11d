// The class model: reading a class table, indexes and owners, ports by name, method tables.
#include <gtest/gtest.h>

#include "QdlTestSupport.h"
#include "core/TMemoryStream.h"
#include "qdl/TExQdl.h"
#include "qdl/TNodeClass.h"
#include "qdl/TNodeClassTable.h"
#include "qdl/TVarBase.h"

using namespace qdltest;

// Class tables are loaded from bytes in memory, then queried by position and by name. One path
// starts from prepared bytes, the other from a table built in code, saved and loaded again.
// Classes refer to each other by position, so a load has to keep their order; lookups outside the
// stored range throw TExMalformedQdf, while a failed name search returns -1.
TEST(TNodeClassTableTest, ReadsTheModel) {
    const std::vector<uint8_t> bytes = ClassTableBytes();
    TMemoryIStream in(bytes);
    TNodeClassTable table;
    ASSERT_NO_THROW(table.Load(in));
    EXPECT_EQ(in.Remaining(), 0u);
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.topClass, 0);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(table.At(i)->index, i);
        EXPECT_EQ(table.At(i)->owner, &table);
    }
    const TNodeClass* root = table.At(0);
    EXPECT_STREQ(root->Name(), "Root");
    EXPECT_EQ(root->variables.slotCount, 2);
    EXPECT_EQ(root->ports.IndexOf("foot"), 1);
    EXPECT_EQ(root->ports.IndexOf("Foot"), -1);
    EXPECT_EQ(root->UserMethod(0), root->codes.At(0));
    EXPECT_EQ(root->codes.Find("M"), root->codes.At(0));
    EXPECT_THROW(root->UserMethod(1), TExMalformedQdf);
    EXPECT_THROW(root->Port(2), TExMalformedQdf);
    EXPECT_EQ(table.At(1)->allowedParents, (std::vector<int32_t>{0, 1}));
    EXPECT_THROW(table.Class(2), TExMalformedQdf);

    // Writing it back gives the same bytes.
    TMemoryOStream out;
    ASSERT_EQ(table.Save(out), 0);
    EXPECT_EQ(out.Bytes(), bytes);
}

TEST(TNodeClassTableTest, ClassesAreIndexedInFileOrder) {
    TNodeClassTable source;
    // Sorted by name, index 2 would be Zeta; in append order it is Mid, the class topClass = 2
    // must still select after loading.
    for (const char* n : {"Zeta", "Alpha", "Mid"})
        source.Append(new TNodeClass(n));
    auto* port = new TPort("p"); // default class -1, no allowed classes: valid
    port->defaultClass = -1;
    source.At(1)->ports.Append(port);
    // Duplicate names pass both Save and Load, and the name lookup below yields index 0, so this
    // port has to be reached by its index.
    auto* p2 = new TPort("p"); // a second port of the same name
    source.At(1)->ports.Append(p2);
    source.topClass = 2;
    TMemoryOStream out;
    ASSERT_EQ(source.Save(out), 0);

    TMemoryIStream in(out.Bytes());
    TNodeClassTable table;
    table.Load(in);
    ASSERT_EQ(table.Count(), 3);
    EXPECT_STREQ(table.Class(0)->Name(), "Zeta");
    EXPECT_STREQ(table.Class(2)->Name(), "Mid");
    EXPECT_STREQ(table.Class(table.topClass)->Name(), "Mid");
    EXPECT_EQ(table.Class(1)->ports.IndexOf("p"), 0); // the first of two
    EXPECT_EQ(table.Class(0)->ports.Count(), 0);
}

// The link is checked at lookup, not during Load: a table holding -1 loads normally, and
// UserMethod(0) throws although position 0 exists.
TEST(TNodeClassTableTest, MethodLinkMinusOneReadsButCannotBeCalled) {
    TableKnobs k;
    k.methodLink = -1;
    TMemoryIStream in(ClassTableBytes(k));
    TNodeClassTable table;
    table.Load(in);
    EXPECT_THROW(table.Class(0)->UserMethod(0), TExMalformedQdf);
}
