// Making a QDF file from the text form and dumping it back through the program's own loaders: the dump
// gives back the source, making the dump again gives the same bytes, and the file is laid out as
// report files are.

#include <gtest/gtest.h>

#include <dirent.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/TExBase.h"
#include "tests/support/ContainerWriter.h"
#include "tests/support/LeRecord.h"
#include "tests/support/ResourceBounds.h"
#include "tests/support/ThrownText.h"
#include "tests/support/UnblockedFifo.h"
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
    TempFolder dir;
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

TEST(ExampleRoundTrip, ThereAreExamples) {
    EXPECT_GE(ExampleNames().size(), 5u);
}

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
    TempFolder dir;
    MakeQdf(kRich, "rich.qdt", dir.Path(), dir.File("rich.qdf"));
    const std::string dump = DumpQdf(dir.File("rich.qdf"));
    EXPECT_EQ(NormaliseReportText(dump), NormaliseReportText(kRich));
    MakeQdf(dump, "dump.qdt", dir.Path(), dir.File("again.qdf"));
    EXPECT_EQ(ReadWholeFile(dir.File("again.qdf")), ReadWholeFile(dir.File("rich.qdf")));
}

TEST(ReportRoundTrip, AttachmentsWithPathNamesAreExtractedUnderPlainNames) {
    TempFolder dir;
    WriteWholeFile(dir.File("pic.bin"), std::string("\x89PNG\0\1", 6));
    const char* text = "attach \"images/Logo.png\" from \"pic.bin\"\n" // a name that is no plain file name
                       "attach \"notes.txt\" data \"n\"\n"
                       "class C\nend\nnode C\nend\n";
    MakeQdf(text, "a.qdt", dir.Path(), dir.File("a.qdf"));

    TempFolder out;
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

TEST(ReportRoundTrip, FilesAreLaidOutAsReportFiles) {
    TempFolder dir;
    MakeQdf("attach \"x\" data \"abc\"\nclass C\n  var n : Numeric = 1\nend\nnode C\nend\n", "t.qdt",
            dir.Path(), dir.File("t.qdf"));
    const std::string f = ReadWholeFile(dir.File("t.qdf"));
    ASSERT_GT(f.size(), 3u * 128);
    // Block 0: segment 0 with the header (its class table goes on in blocks chained at the end).
    EXPECT_EQ(f.substr(4, 4), std::string("\x00\x02\x52\x93", 4)); // magic
    EXPECT_EQ(U32(f, 8), 2u);                                      // root segment
    // Block 1: the attachment directory (magic, version 1, one entry).
    EXPECT_EQ(U32(f, 128), 0xFFFFFFFFu); // the directory fits its block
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

TEST(ReportRoundTrip, SegmentZeroHoldsTheRecordsInTheirOrder) {
    TempFolder dir;
    MakeQdf("class C kind 1 further 2\n"
            "  var n : Numeric = 1\n"
            "  port P default C\n"
            "    allow C\n"
            "  end\n"
            "  method M\n"
            "    code\n"
            "      PushObject n\n"
            "      Return\n"
            "  end\n"
            "end\n"
            "node C\nend\n",
            "s.qdt", dir.Path(), dir.File("s.qdf"));
    LeRecord e;                                      // the records as the format gives them, field by field
    e.i32(static_cast<int32_t>(0x93520200u)).i32(2); // magic, root segment
    e.i32(1);                                        // class count
    e.head("C");
    // class variables: count, the tagged TVarVariable (index, type Numeric, storage, visibility Local,
    // default value Numeric 1.0), slot count
    e.i32(1).id("TVarVariable").head("n").i32(0).i32(2).i32(0).i32(2).i32(2).f64(1.0).i32(1);
    // ports: count; head, default class 0, allowed [0], no codes, the three further values, empty tables
    e.i32(1).head("P").i32(0).i32(1).i32(0).i32(0).i32(2).i32(0).i32(-1).i32(0).i32(0);
    // codes: count; the method's head and locals (the implied NoType result: index 0, passing ByValue;
    // slot count 0, first index 0), two tagged instructions, level 0 and the two further values
    e.i32(1).head("M");
    e.i32(1).id("TVarReturn").head("RETURN.VALUE").i32(0).i32(0).i32(0).i32(2).i32(0).i32(0).i32(0);
    e.i32(2).id("TIPushObject").head("PUSH GLOBAL").i32(0).id("TIReturn").head("RETURN");
    e.i32(0).i32(-1).i32(2);
    e.i32(0);                  // allowed parents
    e.i32(1).head("M").i32(0); // user-method table: one entry linked to method 0
    e.i32(0);                  // system table
    e.i32(2).i32(1);           // the further value, then the kind
    e.i32(0);                  // top class
    e.i32(0).i32(0);           // globals: no variables, slot count 0

    const std::string seg = ContainerSegment(ReadWholeFile(dir.File("s.qdf")), 0);
    const std::string expected = e.String();
    ASSERT_GE(seg.size(), expected.size());
    EXPECT_EQ(seg.substr(0, expected.size()), expected);
    // What follows in the last block is padding.
    EXPECT_EQ(seg.substr(expected.size()).find_first_not_of('\0'), std::string::npos);
}

TEST(ReportRoundTrip, ChildFlagsAreStoredAsGiven) {
    TempFolder dir;
    MakeQdf("class P\n  port K\n  end\nend\nclass C\n  parents P\nend\n"
            "node P\n  node C in K flags 3\n  end\nend\n",
            "f.qdt", dir.Path(), dir.File("f.qdf"));
    const std::string f = ReadWholeFile(dir.File("f.qdf"));
    // The root's record at block 2: link, index in parent, parent slot, class, count 1, then the entry
    // {block, port 0, flags, three zero bytes}.
    ASSERT_EQ(U32(f, 272), 1u);
    EXPECT_EQ(U32(f, 280), 0u);
    EXPECT_EQ(f.substr(284, 4), std::string("\x03\0\0\0", 4));
    // The reader keeps bit 0 for itself (the child is loaded): only bit 1, disposed, comes back.
    EXPECT_NE(DumpQdf(dir.File("f.qdf")).find("  node C in K disposed\n"), std::string::npos);
}

TEST(ReportRoundTrip, AStoredIndexTheTablesWouldNotGiveIsNoted) {
    TempFolder dir;
    const char* text = "class C\n  var a : Numeric\n  var bb : Numeric\nend\nnode C\nend\n";
    MakeQdf(text, "i.qdt", dir.Path(), dir.File("i.qdf"));
    std::string f = ReadWholeFile(dir.File("i.qdf"));
    // bb's record: name, tags, then its index 1; store 0 instead (both variables on one slot).
    const std::string record("\x02\0bb\xff\xff\xff\xff\xff\xff\xff\xff\x01\0\0\0", 16);
    const size_t at = f.find(record);
    ASSERT_NE(at, std::string::npos);
    f[at + 12] = 0;
    WriteWholeFile(dir.File("i.qdf"), f);

    const std::string dump = DumpQdf(dir.File("i.qdf"));
    EXPECT_NE(dump.find("  var bb : Numeric  ; stored index 0, numbered 1\n"), std::string::npos) << dump;
    // The note is a comment: the text still makes a file, numbered as the tables number it.
    EXPECT_NO_THROW(MakeQdf(dump, "dump.qdt", dir.Path(), dir.File("again.qdf")));
}

// Found by fuzzing the dumper: a file may hold a value of another kind than its variable's type, which a
// text naming the type would refuse. The dump gives the type as a number and the slot by position, and
// that text makes the very same file.
TEST(ReportRoundTrip, AValueOfAnotherKindThanItsVariableComesBack) {
    TempFolder dir;
    MakeQdf("class C\n  var s : String = \"d\"\nend\nnode C\n  s = \"x\"\nend\n", "k.qdt", dir.Path(),
            dir.File("k.qdf"));
    std::string f = ReadWholeFile(dir.File("k.qdf"));
    // s's record: name, tags, index 0, type 1 (String); make the type Numeric.
    const std::string record("\x01\0s\xff\xff\xff\xff\xff\xff\xff\xff\0\0\0\0\x01\0\0\0", 19);
    const size_t at = f.find(record);
    ASSERT_NE(at, std::string::npos);
    f[at + 15] = 2;
    WriteWholeFile(dir.File("k.qdf"), f);

    const std::string dump = DumpQdf(dir.File("k.qdf"));
    EXPECT_NE(dump.find("  var s : 2 = \"d\"\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  #0 = \"x\"\n"), std::string::npos) << dump;
    MakeQdf(dump, "dump.qdt", dir.Path(), dir.File("again.qdf"));
    EXPECT_EQ(ReadWholeFile(dir.File("again.qdf")), f);
}

// Makes a report of the attachment lines, dumps it with -x and checks the extracted files (name ->
// bytes), then that the dump makes the same file again.
void ExpectExtractedFiles(const std::string& attachments,
                          const std::vector<std::pair<std::string, std::string>>& files) {
    TempFolder dir;
    MakeQdf(attachments + "class C\nend\nnode C\nend\n", "d.qdt", dir.Path(), dir.File("d.qdf"));
    TempFolder out;
    TDumpOptions options;
    options.extractDir = out.Path();
    const std::string dump = DumpQdf(dir.File("d.qdf"), options);
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(ReadWholeFile(out.File(name)), bytes) << name.substr(0, 40);
    MakeQdf(dump, "dump.qdt", out.Path(), out.File("again.qdf"));
    EXPECT_EQ(ReadWholeFile(out.File("again.qdf")), ReadWholeFile(dir.File("d.qdf")));
}

TEST(ReportRoundTrip, EveryExtractedAttachmentGetsAFileOfItsOwn) {
    ExpectExtractedFiles(
        "attach \"a.txt\" data \"one\"\n"
        "attach \"a.txt\" data \"two\"\n"              // the same name again
        "attach \"A.TXT\" data \"three\"\n"            // the same name in another case
        "attach \"attachment-2.bin\" data \"four\"\n", // the name the second one falls back to
        {{"a.txt", "one"},
         {"attachment-2.bin", "two"},
         {"attachment-3.bin", "three"},
         {"attachment-4.bin", "four"}});
}

// A plain name longer than a file name may be (255 bytes) falls back to attachment-N.bin; one of 255
// bytes is still used as it is.
TEST(ReportRoundTrip, AttachmentNamesTooLongForAFileFallBack) {
    const std::string longest(255, 'n'), tooLong(256, 'o'), stored(32767, 'p');
    ExpectExtractedFiles("attach \"" + longest + "\" data \"a\"\n" + "attach \"" + tooLong +
                             "\" data \"b\"\n" + "attach \"" + stored + "\" data \"c\"\n",
                         {{longest, "a"}, {"attachment-2.bin", "b"}, {"attachment-3.bin", "c"}});
}

// A method's imported variable (bound at every call) is written in the text and dumped back so that the
// dump makes the same file, whether its bindings name the parent's variable or a raw position.
TEST(ReportRoundTrip, MethodImportsComeBack) {
    TempFolder dir;
    const char* text = "class P\n"
                       "  var v : Numeric = 1\n"
                       "  port body default C\n"
                       "    allow C\n"
                       "  end\n"
                       "end\n"
                       "class C\n"
                       "  parents P\n"
                       "  method M\n"
                       "    import x : Numeric bind P:v\n"
                       "    import y : Numeric bind 0\n"
                       "    code\n"
                       "      Return\n"
                       "  end\n"
                       "end\n"
                       "node P\n"
                       "  node C in body\n"
                       "  end\n"
                       "end\n";
    MakeQdf(text, "m.qdt", dir.Path(), dir.File("m.qdf"));
    const std::string dump = DumpQdf(dir.File("m.qdf"));
    EXPECT_NE(dump.find("    import x : Numeric bind P:v\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("    import y : Numeric bind P:v\n"), std::string::npos) << dump; // slot 0 is v
    MakeQdf(dump, "dump.qdt", dir.Path(), dir.File("again.qdf"));
    EXPECT_EQ(ReadWholeFile(dir.File("again.qdf")), ReadWholeFile(dir.File("m.qdf")));
    // Globals have no parent to bind to.
    EXPECT_NE(ThrownText([&] {
                  MakeQdf("globals\n  import g : Numeric bind 0\nend\nclass C\nend\nnode C\nend\n", "g.qdt",
                          dir.Path(), dir.File("g.qdf"));
              }).find("only class and method variables can be bound to a parent"),
              std::string::npos);
}

// 20 nodes of a class of 4,000 variables, every slot given: naming a slot looked its variable up by a
// scan of the class, so making and dumping took time quadratic in the class (30 s for the dump). The
// bound is generous; the sound code takes a fraction of a second.
TEST(ReportRoundTrip, NodesOfAClassOfManyVariablesMakeAndDumpInLinearTime) {
    constexpr int kVars = 4000, kNodes = 20;
    std::string text = "class R\n  port body default C\n    allow C\n  end\nend\nclass C\n  parents R\n";
    for (int v = 0; v < kVars; ++v)
        text += "  var v" + std::to_string(v) + " : Numeric = 7\n";
    text += "end\nnode R\n";
    for (int n = 0; n < kNodes; ++n) {
        text += "  node C in body\n";
        for (int v = 0; v < kVars; ++v)
            text += "    v" + std::to_string(v) + " = " + std::to_string(n + 100) + "\n"; // not the default
        text += "  end\n";
    }
    text += "end\n";
    TempFolder dir;
    const auto start = std::chrono::steady_clock::now();
    MakeQdf(text, "big.qdt", dir.Path(), dir.File("big.qdf"));
    const std::string dump = DumpQdf(dir.File("big.qdf"));
    EXPECT_LT(ElapsedSince(start), kGenerousSeconds);
    EXPECT_NE(dump.find("    v3999 = 119\n"), std::string::npos);
    EXPECT_TRUE(NormaliseReportText(dump) == NormaliseReportText(text)); // no diff of 2 MB on failure
}

TEST(ReportRoundTrip, TheLongestStoredTextComesBack) {
    TempFolder dir;
    const std::string text =
        "class C\n  var s : String = \"" + std::string(32767, 'x') + "\"\nend\nnode C\nend\n";
    MakeQdf(text, "l.qdt", dir.Path(), dir.File("l.qdf"));
    const std::string dump = DumpQdf(dir.File("l.qdf"));
    EXPECT_EQ(NormaliseReportText(dump), NormaliseReportText(text));
}

// A failed write leaves neither the target nor the temporary file: a target that is a folder (the rename
// fails), a folder that does not exist (no temporary file can be made), a file system that refuses the
// bytes (a file size limit).
TEST(ReportWriter, AFailedWriteLeavesNoFile) {
    const char* text = "class C\nend\nnode C\nend\n";
    TempFolder dir;
    ASSERT_EQ(mkdir(dir.File("target").c_str(), 0755), 0);
    EXPECT_THROW(MakeQdf(text, "t.qdt", dir.Path(), dir.File("target")), TExFileError);
    EXPECT_EQ(FilesIn(dir.Path()), 1);
    EXPECT_EQ(FilesIn(dir.File("target")), 0);

    try {
        MakeQdf(text, "t.qdt", dir.Path(), dir.File("missing/t.qdf"));
        ADD_FAILURE() << "no error for a missing folder";
    } catch (const TExFileError& e) {
        EXPECT_STREQ(e.FileName().c_str(),
                     dir.File("missing/t.qdf").c_str()); // the target, not a temporary name
    }

    // 2000 bytes of attachment against a limit of one 512-byte block; the limit's signal is ignored so
    // that the write fails with EFBIG (27) instead.
    WriteWholeFile(dir.File("big.qdt"), "attach \"x\" data \"" + std::string(2000, 'x') + "\"\n" + text);
    std::string cmd = "sh -c 'trap \"\" XFSZ; ulimit -f 1; exec " + std::string(ORVEX_QDFMAKE) + " " +
                      dir.File("big.qdt") + " -o " + dir.File("big.qdf") + "' 2>" + dir.File("err.txt");
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_NE(ReadWholeFile(dir.File("err.txt")).find("FILE ERROR: 27"), std::string::npos)
        << ReadWholeFile(dir.File("err.txt"));
    EXPECT_EQ(FilesIn(dir.Path()), 3); // target, big.qdt, err.txt
}

// A FIFO named as the source, as an attachment file or as the report to dump is refused at once, not
// when (if ever) a writer comes.
TEST(ReportRoundTrip, FifosNamedAnywhereAreRefusedAtOnce) {
    TempFolder dir;
    UnblockedFifo fifo(dir.File("fifo"));
    EXPECT_EQ(ThrownText([&] { MakeQdfFromFile(fifo.Path(), dir.File("a.qdf")); }),
              fifo.Path() + ": cannot read the source file");
    const std::string text = "attach \"a.bin\" from \"fifo\"\nclass C\nend\nnode C\nend\n";
    EXPECT_EQ(ThrownText([&] { MakeQdf(text, "a.qdt", dir.Path(), dir.File("a.qdf")); }),
              "a.qdt:1: cannot read the attachment file '" + fifo.Path() + "'");
    EXPECT_NE(ThrownText([&] { DumpQdf(fifo.Path(), TDumpOptions()); }).find("opening blockstream"),
              std::string::npos);
    EXPECT_FALSE(fifo.Rescued());
}

// The programs themselves: exit codes, messages naming the line, and no file left behind on failure.
TEST(ReportPrograms, QdfmakeReportsTheLineAndLeavesNoFile) {
    TempFolder dir;
    WriteWholeFile(dir.File("bad.qdt"),
                   "class C\n  method M\n    code\n      Frob\n  end\nend\nnode C\nend\n");
    WriteWholeFile(dir.File("out.qdf"), "old");
    std::string cmd = std::string(ORVEX_QDFMAKE) + " " + dir.File("bad.qdt") + " -o " + dir.File("out.qdf") +
                      " 2>" + dir.File("err.txt");
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_EQ(ReadWholeFile(dir.File("err.txt")), dir.File("bad.qdt") + ":4: unknown opcode 'Frob'\n");
    EXPECT_EQ(ReadWholeFile(dir.File("out.qdf")), "old"); // an existing file is replaced only on success

    // Nothing else in the folder: no temporary file stays behind.
    EXPECT_EQ(FilesIn(dir.Path()), 3);

    std::string usage = std::string(ORVEX_QDFMAKE) + " 2>/dev/null";
    EXPECT_NE(std::system(usage.c_str()), 0);
}

TEST(ReportPrograms, QdfdumpPrintsWhatQdfmakeMade) {
    TempFolder dir;
    const std::string source = std::string(ORVEX_EXAMPLES_DIR) + "/hello.qdt";
    std::string make = std::string(ORVEX_QDFMAKE) + " " + source + " -o " + dir.File("h.qdf");
    ASSERT_EQ(std::system(make.c_str()), 0);
    std::string dump = std::string(ORVEX_QDFDUMP) + " " + dir.File("h.qdf") + " -o " + dir.File("h.txt");
    ASSERT_EQ(std::system(dump.c_str()), 0);
    EXPECT_EQ(NormaliseReportText(ReadWholeFile(dir.File("h.txt"))),
              NormaliseReportText(ReadWholeFile(source)));

    WriteWholeFile(dir.File("junk.qdf"), std::string(300, 'x'));
    std::string bad =
        std::string(ORVEX_QDFDUMP) + " " + dir.File("junk.qdf") + " >/dev/null 2>" + dir.File("err.txt");
    EXPECT_NE(std::system(bad.c_str()), 0);
    EXPECT_NE(ReadWholeFile(dir.File("err.txt")).find("File is not a valid QDF"), std::string::npos);
}

} // namespace
