// Built-ins called from compiled report code through the system-call instruction, in a report file
// opened by the node streamer: the calling convention of both sides meets.
#include <gtest/gtest.h>

#include <string>

#include "core/TKeyTable.h"
#include "qdl/TNode.h"
#include "tests/engine/EngineTestSupport.h"
#include "tools/TTestReport.h"

namespace {

// Run: out := StrLeft(title, 3); GlobalSet("Key", out); n := Mod(StrLen(title), 4)
const char* kReport = R"(
class Page
  var title : String = "abcdef" field
  var out : String
  var n : Numeric
  method Run
    code
      PushObject out
      PushImmediate undefined
      PushObject title
      PushImmediate 3
      SystemCall StrLeft
      GenericAssign
      PushImmediate "Key"
      PushObject out
      SystemCall GlobalSet
      PushObject n
      PushImmediate undefined
      PushImmediate undefined
      PushObject title
      SystemCall StrLen
      PushImmediate 4
      SystemCall Mod
      GenericAssign
      Return
  end
end
node Page
end
)";

} // namespace

TEST(SysCallFromReport, ReachesTheBuiltinsThroughTheSystemCallInstruction) {
    EnsureSystemTables();
    TTestReport report(kReport);
    TNode& root = report.Root();
    const int32_t before = root.stack.Count();
    report.RunNodeMethod(root, "Run");
    EXPECT_EQ(root.stack.Count(), before);
    EXPECT_EQ(Shown(*root.stack.At(1)->Value()), "String:abc");
    EXPECT_EQ(Shown(*root.stack.At(2)->Value()), "Numeric:2");
    EXPECT_STREQ(root.globalKeys.Get("KEY"), "abc");
}
