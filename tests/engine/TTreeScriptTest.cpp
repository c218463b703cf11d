// TNode::WriteTree on reports made with the report author: the script's exact text, and the file
// handling around it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "qdl/TNode.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThrownText.h"
#include "tools/TTestReport.h"

namespace {

// A report with fields of every kind, a VARIABLE and a CONSTANT that stay out, a String holding a line
// break, an empty field and two levels of children.
const char* kReport = R"(
class Report
  var title : String = "Sales" field
  var count : Numeric = 2.5 field
  var scratch : Numeric = 7
  const limit : Numeric = 9
  var box : Rect = Rect(0, 0, 100, 50) field
  port Body
    allow Line
  end
end
class Line
  parents Report Line
  var text : String field
  var at : Point = Point(10, bad) field
  var marks : Flag = Flag(5) field
  var ref : IndexId = Id(3) field
  var nothing : NoType field
  port Sub
    allow Line
  end
end
node Report
  node Line in Body
    text = "first\nsecond"
    node Line in Sub
      text = "deep"
    end
  end
  node Line in Body
    text = "last"
  end
end
)";

} // namespace

// Pins down the script's layout: a START line, then for a node a SELECT, its fields in declared
// order, its children two spaces deeper, and a BACK. The root's SELECT names nothing, while a
// child's gives its port and class. The Line nodes set nothing but text, so their other fields
// show the declared defaults.
TEST(TreeScript, WritesTheWholeTreeAsCommands) {
    EnsureSystemTables();
    TTestReport report(kReport);
    const std::string path = report.Folder() + "/tree.txt";
    report.Root().WriteTree(path.c_str(), "QDX_NAME", "QDF_NAME");
    // Flag(5) comes out in binary as 101, the word bad inside the Point as *BAD*, and the NoType
    // field as NULL. The raw string of the report holds the backslash and the n as two characters,
    // so the line break arises when the report source is read; "second" then gets a line of its
    // own at the command's indent.
    EXPECT_EQ(ReadWholeFile(path), "START QDX_NAME QDF_NAME\n"
                                   "SELECT\n"
                                   "  WRITEFIELD title Sales\n"
                                   "  WRITEFIELD count 2.5\n"
                                   "  WRITEFIELD box {(0,0),(100,50)}\n"
                                   "  SELECT Body Line\n"
                                   "    WRITEFIELD text first\n"
                                   "    second\n"
                                   "    WRITEFIELD at (10,*BAD*)\n"
                                   "    WRITEFIELD marks FLG:101\n"
                                   "    WRITEFIELD ref ID:3\n"
                                   "    WRITEFIELD nothing NULL\n"
                                   "    SELECT Sub Line\n"
                                   "      WRITEFIELD text deep\n"
                                   "      WRITEFIELD at (10,*BAD*)\n"
                                   "      WRITEFIELD marks FLG:101\n"
                                   "      WRITEFIELD ref ID:3\n"
                                   "      WRITEFIELD nothing NULL\n"
                                   "    BACK\n"
                                   "  BACK\n"
                                   "  SELECT Body Line\n"
                                   "    WRITEFIELD text last\n"
                                   "    WRITEFIELD at (10,*BAD*)\n"
                                   "    WRITEFIELD marks FLG:101\n"
                                   "    WRITEFIELD ref ID:3\n"
                                   "    WRITEFIELD nothing NULL\n"
                                   "  BACK\n"
                                   "BACK\n");
    // Only the script: no temporary file stays beside it.
    int files = 0;
    // rfind with position 0 matches only at the start of a name, so this counts tree.txt and any
    // name that extends it; the bool adds 0 or 1.
    for (const auto& e : std::filesystem::directory_iterator(report.Folder()))
        files += e.path().filename().string().rfind("tree.txt", 0) == 0;
    EXPECT_EQ(files, 1);
}

TEST(TreeScript, ABareRootGivesSelectAndBack) {
    EnsureSystemTables();
    TTestReport report("class Empty\nend\nnode Empty\nend\n");
    const std::string path = report.Folder() + "/tree.txt";
    { std::ofstream(path) << "old content that is longer than the new script\n"; }
    // The stream above is a temporary, closed at the end of its statement, so the 47 old bytes are
    // in the file before this call. The new script takes 22, and a tail of old text would show if
    // the file were overwritten without being cut.
    report.Root().WriteTree(path.c_str(), "a", "b");
    EXPECT_EQ(ReadWholeFile(path), "START a b\nSELECT\nBACK\n");
}

TEST(TreeScript, AnUnwritablePathGivesItsErrorAndLeavesNoFile) {
    EnsureSystemTables();
    TTestReport report("class Empty\nend\nnode Empty\nend\n");
    const std::string path = report.Folder() + "/missing/tree.txt";
    std::string text;
    EXPECT_TRUE(Threw([&] { report.Root().WriteTree(path.c_str(), "a", "b"); }, &text));
    // 2 is ENOENT, as the parent folder does not exist. The space after the number keeps a code
    // such as 20 from matching.
    EXPECT_NE(text.find("FILE ERROR: 2 "), std::string::npos) << text;
    EXPECT_NE(text.find("WHEN: opening tree name"), std::string::npos) << text;
    // The failed call must not have created the parent folder either.
    EXPECT_FALSE(std::filesystem::exists(report.Folder() + "/missing"));
}

TEST(TreeScript, AFolderAsTheTargetIsRefusedAndLeavesNoFile) {
    EnsureSystemTables();
    TTestReport report("class Empty\nend\nnode Empty\nend\n");
    // A folder cannot take the script's name: refused before anything is written.
    const std::string dir = report.Folder() + "/target-is-a-folder";
    std::filesystem::create_directory(dir);
    { std::ofstream(dir + "/keep") << "x"; }
    std::string text;
    EXPECT_TRUE(Threw([&] { report.Root().WriteTree(dir.c_str(), "a", "b"); }, &text));
    EXPECT_NE(text.find("FILE ERROR: 21 "), std::string::npos) << text; // EISDIR
    EXPECT_NE(text.find("WHEN: opening tree name"), std::string::npos) << text;
    int files = 0;
    // The dot that ends the prefix leaves the folder itself out of the count, which is why 0 is
    // expected here and 1 in the first test.
    for (const auto& e : std::filesystem::directory_iterator(report.Folder()))
        files += e.path().filename().string().rfind("target-is-a-folder.", 0) == 0;
    EXPECT_EQ(files, 0); // no temporary file was left
    // The file inside shows that the folder was neither replaced nor emptied.
    EXPECT_TRUE(std::filesystem::exists(dir + "/keep"));
}

TEST(TreeScript, ALinkIsWrittenThroughAndStaysALink) {
    EnsureSystemTables();
    TTestReport report("class Empty\nend\nnode Empty\nend\n");
    const std::string real = report.Folder() + "/real.txt", link = report.Folder() + "/tree.txt";
    { std::ofstream(real) << "old\n"; }
    // The target is relative, so it resolves from the link's own folder and not from the working
    // directory.
    std::filesystem::create_symlink("real.txt", link);
    report.Root().WriteTree(link.c_str(), "a", "b");
    // is_symlink looks at the link itself without following it. A writer that renamed a finished
    // file onto the link's path would fail here and leave the old text in real.txt.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(real), "START a b\nSELECT\nBACK\n");
}
