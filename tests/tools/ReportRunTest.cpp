// A made report run end to end: written by the author, opened by the node streamer, its methods run by
// the machine through the engine's call frame, computing with the string and number built-ins and
// writing their results with WriteOnFile, which the test reads back.

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "qdl/TNode.h"
#include "qdl/TNodeClass.h"
#include "qdl/TValue.h"
#include "tests/tools/ToolsTestSupport.h"
#include "tools/TTestReport.h"

namespace {

const char* const kCalc = R"(
class Calc
  var name : String = "orvex"
  var count : Numeric = 7
  port Items default Item
    allow Item
  end
  method Twice
    result : Numeric
    param x : Numeric
    nparm
    code
      PushLocal RETURN.VALUE
      PushLocal x
      PushLocal x
      NumAdd
      NumAssign
      Return
  end
  method Main
    var s : String
    var n : Numeric
    code
      ; s := name, upper-cased in place
      PushLocal s
      PushObject name
      StrAssign
      PushLocal s
      SystemCall StrUpper
      PushImmediate "out.txt"
      PushLocal s
      PushImmediate 2            ; truncate the file, then a newline
      SystemCall WriteOnFile
      ; n := StrLen(name) * count + Mod(17, 5)
      PushLocal n
      PushImmediate undefined
      PushObject name
      SystemCall StrLen
      PushObject count
      NumMul
      PushImmediate undefined
      PushImmediate 17
      PushImmediate 5
      SystemCall Mod
      NumAdd
      NumAssign
      PushImmediate "out.txt"
      PushLocal n
      PushImmediate 3            ; append, then a newline
      SystemCall WriteOnFile
      ; StrMid(name, 1, 3) followed by Chr(33)
      PushImmediate "out.txt"
      PushImmediate undefined
      PushObject name
      PushImmediate 1
      PushImmediate 3
      SystemCall StrMid
      PushImmediate undefined
      PushImmediate 33
      SystemCall Chr
      StrAdd
      PushImmediate 3
      SystemCall WriteOnFile
      ; while n > 0: n := n - 10
    L1:
      PushLocal n
      PushImmediate 0
      NumGT
      JZero L2
      PushLocal n
      PushLocal n
      PushImmediate 10
      NumSub
      NumAssign
      Jump L1
    L2:
      PushImmediate "out.txt"
      PushLocal n
      PushImmediate 3
      SystemCall WriteOnFile
      ; Twice(Val("10.5")) and where "VEX" is found in s
      PushImmediate "out.txt"
      PushImmediate 0
      PushImmediate undefined
      PushImmediate "10.5"
      SystemCall Val
      UserCall Twice
      PushImmediate 3
      SystemCall WriteOnFile
      PushImmediate "out.txt"
      PushImmediate undefined
      PushLocal s
      PushImmediate "vex"
      SystemCall StrFind
      PushImmediate 3
      SystemCall WriteOnFile
      Return
  end
end
class Item
  parents Calc
  var label : String
  import total : Numeric bind Calc:count
  method Show
    code
      PushImmediate "item.txt"
      PushObject label
      PushImmediate "="
      StrAdd
      PushImmediate undefined
      PushObject total
      SystemCall Str
      StrAdd
      PushImmediate 3
      SystemCall WriteOnFile
      Return
  end
end
node Calc
  node Item in Items
    label = "first"
  end
  node Item in Items
    label = "second"
  end
end
)";

TEST(ReportRun, AMethodComputesAndWritesItsFile) {
    TTestReport report(kCalc);
    report.RunNodeMethod(report.Root(), "Main");
    EXPECT_EQ(ReadWholeFile(report.Folder() + "/out.txt"), "ORVEX\n37\nrve!\n-3\n21\n2\n");
    // Everything the method pushed is gone again: only the class variables stay.
    EXPECT_EQ(report.Root().stack.Count(), report.Root().Class()->variables.slotCount);
}

TEST(ReportRun, ChildrenReadLazilySeeTheirParentsVariables) {
    TTestReport report(kCalc);
    TNode& root = report.Root();
    ASSERT_EQ(root.children.Count(), 2);
    EXPECT_FALSE(root.children.Entry(1).IsLoaded());
    report.RunNodeMethod(*root.children.Get(0), "Show");
    // The imported variable refers to the parent's value: a change there shows in the child.
    root.stack.At(1)->AsNumeric() = 8;
    report.RunNodeMethod(*root.children.Get(1), "Show");
    EXPECT_EQ(ReadWholeFile(report.Folder() + "/item.txt"), "first=7\nsecond=8\n");
}

TEST(ReportRun, TheReportFolderIsTheCurrentDirectoryOnlyWhileOpen) {
    {
        TTestReport report("class C\nend\nnode C\nend\n");
        EXPECT_EQ(report.Root().classIndex, 0);
    }
    // The helper put the current directory back and removed its folder.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd).find("orvex-report-"), std::string::npos);
}

} // namespace
