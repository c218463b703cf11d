// Making a QDF file from the text form and dumping it back through the program's own loaders: the dump
// gives back the source, making the dump again gives the same bytes, and the file is laid out as
// report files are.

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/tools/ToolsTestSupport.h"
#include "tools/TReportAuthor.h"
#include "tools/TReportExtractor.h"
#include "tools/TReportParser.h"

namespace {

std::vector<std::string> ExampleNames() {
    std::vector<std::string> names;
    if (DIR* d = opendir(ORVEX_EXAMPLES_DIR)) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".qdt") == 0)
                names.push_back(n.substr(0, n.size() - 4));
        }
        closedir(d);
    }
    return names;
}

class ExampleRoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(ExampleRoundTrip, DumpGivesTheSourceAndMakesTheSameBytes) {
    const std::string source = std::string(ORVEX_EXAMPLES_DIR) + "/" + GetParam() + ".qdt";
    TScratchDir dir;
    const std::string made = dir.File("made.qdf");
    MakeQdfFromFile(source, made);

    TDumpOptions options;
    options.extractDir = dir.Path();
    const std::string dump = DumpQdf(made, options);
    EXPECT_EQ(NormaliseReportText(dump), NormaliseReportText(ReadWholeFile(source)));

    // The dump names its attachments by the files it wrote beside itself.
    WriteWholeFile(dir.File("dump.qdt"), dump);
    MakeQdfFromFile(dir.File("dump.qdt"), dir.File("again.qdf"));
    EXPECT_EQ(ReadWholeFile(dir.File("again.qdf")), ReadWholeFile(made));
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleRoundTrip, testing::ValuesIn(ExampleNames()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

TEST(ExampleRoundTrip, ThereAreExamples) { EXPECT_GE(ExampleNames().size(), 5u); }

// Everything the loaders read, with every default overridden somewhere and numbers that point nowhere.
const char* const kRich = R"(attach "a.bin" data "\x00\x01\xff\"\\\n"
attach "empty.txt" data ""
globals
  var g : Numeric = -0.25 export
  base plain
  valued v : Rect transfer tag 1 2
  const c : String = "k"
end
class Report kind 3 further 7 tag 5 6
  var s : String field
  var e : String = ""
  const pi : Numeric = 3.125
  var p : Point = Point(1, bad)
  var r : Rect = Rect(0, 0, 10, 20)
  var f : Flag = Flag(0x101) storage 9 visibility 8
  var i : IndexId = Id(7)
  var n1 : Numeric = inf
  var n2 : Numeric = nan
  var n3 : Numeric = nan(0x7ff0000000000001)
  var n4 : Numeric = 1e+20
  var z : AnyType
  valued w : Numeric
  base b
  var dup : Numeric = 1
  var dup : Numeric = 2
  port Body default Line extra 1 2 3 tag 7 8
    allow Line
    method FindFirst
      result : IndexId
      param WhyIsBad : Flag byref
      nparm
      code
        PushImmediate undefined
        PortSystemCall Body ThisPortFirst
        PortSystemCall Body #1 2
        Return
    end
    vtable
      FindFirst
      Alias -> FindFirst tag 1 1
      Nothing -> #-1
    end
    sys ThisPortFirst 0:3
  end
  port "end"
  end
  method Main level -1 extra 5 6 tag 3 4
    noresult
    param a : Numeric passing 7
    nparm count
    var local : String = "x"
    code
    L1:
      PushLocal a
      PushLocal #3
      PushObject s
      PushVar 12
      PushImmediate undefined
      PushImmediate empty
      PushImmediate "text" name "custom" tag 1 2
      Pop 2
      Jump L1
      JZero +100
      JNotZero -70
      Jump L2
      UserCall Main
      UserCall #9 0
      PortUserCall Body Alias
      SystemCall StrLen
      SystemCall #7 3
      FarControlTransfer 1 2
      NumAdd name null
      StrAssign
      GenericEQ
      Ref2Value
      Push
      UnaryOperator
      BinaryGenericOperator
    L2:
  end
  method Main level 2
    result : Numeric
  end
  method Helper
    var a : Numeric
    firstindex -1
  end
  sys StrLen 4:12
end
class Line
  parents Report Report
  var x : Point
  import up : Point bind Report:p 13
end
top Line
node Report id 9 indexinparent 4
  slots 20
  s = "hello"
  #19 = 5
  passes 1 2
  node Line in Body disposed
    x = Point(3, bad)
  end
  node Line in Body parentslot 1
  end
  node Line in Body flags 4
  end
end
)";

TEST(ReportRoundTrip, EverythingTheLoadersReadComesBack) {
    TScratchDir dir;
    MakeQdf(kRich, "rich.qdt", dir.Path(), dir.File("rich.qdf"));
    const std::string dump = DumpQdf(dir.File("rich.qdf"));
    EXPECT_EQ(NormaliseReportText(dump), NormaliseReportText(kRich));
    MakeQdf(dump, "dump.qdt", dir.Path(), dir.File("again.qdf"));
    EXPECT_EQ(ReadWholeFile(dir.File("again.qdf")), ReadWholeFile(dir.File("rich.qdf")));
}

TEST(ReportRoundTrip, AttachmentsWithPathNamesAreExtractedUnderPlainNames) {
    TScratchDir dir;
    WriteWholeFile(dir.File("pic.bin"), std::string("\x89PNG\0\1", 6));
    const char* text =
        "attach \"images/Logo.png\" from \"pic.bin\"\n"  // a name that is no plain file name
        "attach \"notes.txt\" data \"n\"\n"
        "class C\nend\nnode C\nend\n";
    MakeQdf(text, "a.qdt", dir.Path(), dir.File("a.qdf"));

    TScratchDir out;
    TDumpOptions options;
    options.extractDir = out.Path();
    const std::string dump = DumpQdf(dir.File("a.qdf"), options);
    EXPECT_NE(dump.find("attach \"images/Logo.png\" from \"attachment-1.bin\"\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("attach \"notes.txt\"\n"), std::string::npos) << dump;
    EXPECT_EQ(ReadWholeFile(out.File("attachment-1.bin")), std::string("\x89PNG\0\1", 6));
    EXPECT_EQ(ReadWholeFile(out.File("notes.txt")), "n");

    MakeQdf(dump, "dump.qdt", out.Path(), out.File("again.qdf"));
    EXPECT_EQ(ReadWholeFile(out.File("again.qdf")), ReadWholeFile(dir.File("a.qdf")));
}

uint32_t U32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

TEST(ReportRoundTrip, FilesAreLaidOutAsReportFiles) {
    TScratchDir dir;
    MakeQdf("attach \"x\" data \"abc\"\nclass C\n  var n : Numeric = 1\nend\nnode C\nend\n", "t.qdt", dir.Path(),
            dir.File("t.qdf"));
    const std::string f = ReadWholeFile(dir.File("t.qdf"));
    ASSERT_GT(f.size(), 3u * 128);
    // Block 0: segment 0 with the header (its class table goes on in blocks chained at the end).
    EXPECT_EQ(f.substr(4, 4), std::string("\x00\x02\x52\x93", 4));  // magic
    EXPECT_EQ(U32(f, 8), 2u);                                          // root segment
    // Block 1: the attachment directory (magic, version 1, one entry).
    EXPECT_EQ(U32(f, 128), 0xFFFFFFFFu);  // the directory fits its block
    EXPECT_EQ(U32(f, 132), 0xD1EC0131u);
    EXPECT_EQ(U32(f, 136), 1u);
    EXPECT_EQ(U32(f, 140), 1u);
    // Block 2: the root record, which fits its block: index in parent -1, parent slot -1, class 0, no
    // children, one value handle (the variable n, owned: mode 1, kind 2, the double 1.0).
    EXPECT_EQ(U32(f, 256), 0xFFFFFFFFu);
    EXPECT_EQ(U32(f, 260), 0xFFFFFFFFu);
    EXPECT_EQ(U32(f, 264), 0xFFFFFFFFu);
    EXPECT_EQ(U32(f, 268), 0u);
    EXPECT_EQ(U32(f, 272), 0u);
    EXPECT_EQ(U32(f, 276), 1u);
    EXPECT_EQ(f[280], 1);
    EXPECT_EQ(U32(f, 281), 2u);
    EXPECT_EQ(f.substr(285, 8), std::string("\0\0\0\0\0\0\xf0\x3f", 8));
}

// The programs themselves: exit codes, messages naming the line, and no file left behind on failure.
TEST(ReportPrograms, QdfmakeReportsTheLineAndLeavesNoFile) {
    TScratchDir dir;
    WriteWholeFile(dir.File("bad.qdt"), "class C\n  method M\n    code\n      Frob\n  end\nend\nnode C\nend\n");
    WriteWholeFile(dir.File("out.qdf"), "old");
    std::string cmd = std::string(ORVEX_QDFMAKE) + " " + dir.File("bad.qdt") + " -o " + dir.File("out.qdf") + " 2>" +
                      dir.File("err.txt");
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_EQ(ReadWholeFile(dir.File("err.txt")), dir.File("bad.qdt") + ":4: unknown opcode 'Frob'\n");
    EXPECT_EQ(ReadWholeFile(dir.File("out.qdf")), "old");  // an existing file is replaced only on success

    // Nothing else in the folder: no temporary file stays behind.
    int entries = 0;
    if (DIR* d = opendir(dir.Path().c_str())) {
        while (dirent* e = readdir(d))
            entries += e->d_name[0] != '.';
        closedir(d);
    }
    EXPECT_EQ(entries, 3);

    std::string usage = std::string(ORVEX_QDFMAKE) + " 2>/dev/null";
    EXPECT_NE(std::system(usage.c_str()), 0);
}

TEST(ReportPrograms, QdfdumpPrintsWhatQdfmakeMade) {
    TScratchDir dir;
    const std::string source = std::string(ORVEX_EXAMPLES_DIR) + "/hello.qdt";
    std::string make = std::string(ORVEX_QDFMAKE) + " " + source + " -o " + dir.File("h.qdf");
    ASSERT_EQ(std::system(make.c_str()), 0);
    std::string dump = std::string(ORVEX_QDFDUMP) + " " + dir.File("h.qdf") + " -o " + dir.File("h.txt");
    ASSERT_EQ(std::system(dump.c_str()), 0);
    EXPECT_EQ(NormaliseReportText(ReadWholeFile(dir.File("h.txt"))), NormaliseReportText(ReadWholeFile(source)));

    WriteWholeFile(dir.File("junk.qdf"), std::string(300, 'x'));
    std::string bad = std::string(ORVEX_QDFDUMP) + " " + dir.File("junk.qdf") + " >/dev/null 2>" + dir.File("err.txt");
    EXPECT_NE(std::system(bad.c_str()), 0);
    EXPECT_NE(ReadWholeFile(dir.File("err.txt")).find("File is not a valid QDF"), std::string::npos);
}

}  // namespace
