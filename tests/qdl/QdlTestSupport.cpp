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

} // namespace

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
