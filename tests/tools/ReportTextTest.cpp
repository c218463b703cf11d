// The text form on its own: parsing, printing back, the errors it reports with their lines, and the
// opcode table generated from the instruction list.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/TRttisClass.h"
#include "qdl/RegisterQdlClasses.h"
#include "qdl/TInstruction.h"
#include "tests/tools/ToolsTestSupport.h"
#include "tools/TExReportSource.h"
#include "tools/TReportAuthor.h"
#include "tools/TReportOpcodes.h"
#include "tools/TReportParser.h"
#include "tools/TReportPrinter.h"

namespace {

// Every statement of the text form at least once, in canonical form.
const char* const kEverything = R"(attach "a.bin" data "\x00\x01\xff\"\\\n"
attach "logo.bmp"
attach "other.bmp" from "img/other.bmp"
globals
  var g : Numeric = -0.25 export
  base plain
  valued v : Rect transfer tag 1 2
end
class Report kind 3 further 7 tag 5 6
  parents #4 Line
  var s : String = null field
  var e : String = ""
  const pi : Numeric = 3.125
  import up : Point bind 4 Line:x
  var p : Point = Point(1, bad)
  var r : Rect = Rect(0, 0, 10, 20)
  var f : Flag = Flag(0x101) storage 9 visibility 8
  var i : IndexId = Id(-1)
  var n1 : Numeric = inf
  var n2 : Numeric = nan
  var n3 : Numeric = nan(0x7ff0000000000001)
  var n4 : Numeric = 1e+20
  var z : AnyType = empty
  var t : 12
  port Body default Line extra 1 2 3 tag 7 8
    allow Line #0
    method FindFirst
      result : IndexId
      param WhyIsBad : Flag byref
      nparm
      code
        PortSystemCall Body ThisPortFirst
        PortSystemCall #0 #1 2
        Return
    end
    vtable
      FindFirst
      Alias -> FindFirst tag 1 1
      Nothing -> #-1
    end
    sys ThisPortFirst 4:3
  end
  port "end"
  end
  method Main level -1 extra 5 6 tag 3 4
    noresult
    param a : Numeric passing 7
    nparm count
    var local : String = "x"
    firstindex -9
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
      JNotZero -7
      UserCall Main 1
      UserCall #9 0
      PortUserCall Body Alias
      SystemCall StrLen
      SystemCall #7 3
      FarControlTransfer 1 2
      NumAdd name null
      StrAssign
      GenericEQ
      Ref2Value
    L2:
  end
  sys StrLen
end
class Line
  var x : Point
end
top none
node Report id 9 parentslot 2 indexinparent 4
  slots 3
  s = "hello"
  #2 = undefined
  passes 1 2
  node Line in Body disposed
    x = Point(bad, bad)
  end
  node Line in #1 flags 5
  end
end
)";

// Works only because kEverything is spelled exactly as the printer writes it, down to indentation,
// attribute order and number format. A statement added there in another spelling fails here even
// when the parser reads it correctly.
TEST(ReportText, PrintingAParsedTextGivesItBack) {
    // Parsing does not resolve references: parents #4 passes although the text has two classes,
    // and so does UserCall #9.
    TReportSource parsed = TReportParser::Parse(kEverything);
    std::string printed = TReportPrinter::Print(parsed);
    // Comparing whole texts covers both directions at once: a field the parser drops, or one the
    // printer omits or reformats, makes the strings differ.
    EXPECT_EQ(printed, kEverything);
    // And the printed text parses to the same report again.
    EXPECT_EQ(TReportPrinter::Print(TReportParser::Parse(printed)), printed);
}

// The method declares just a parameter and a bare nparm, so whatever else turns up in its locals
// was filled in by the parser.
TEST(ReportText, DefaultsAreFilledAndLeftOutAgain) {
    // The implied result, the default names of result and nparm, defaults of attributes.
    TReportSource r = TReportParser::Parse("class C\n"
                                           "  method M\n"
                                           "    param a : Numeric\n"
                                           "    nparm\n"
                                           "  end\n"
                                           "end\n");
    const TSrcMethod& m = r.classes[0].methods[0];
    // An ASSERT, because the checks below index up to locals[2] and would read past the end of a
    // shorter list. The three are the implied result, then a, then nparm, so the implied result
    // takes index 0 and moves the declared ones up by one.
    ASSERT_EQ(m.locals.size(), 3u);
    EXPECT_EQ(m.locals[0].cls, TSrcVarClass::Return); // implied
    EXPECT_EQ(m.locals[0].name, "RETURN.VALUE");
    // A result that is merely implied carries type 0. A method without any result has to say
    // noresult, as Main in kEverything does.
    EXPECT_EQ(m.locals[0].type, 0);
    // A bare nparm receives this name; a name written after it, as in "nparm count", is kept
    // instead.
    EXPECT_EQ(m.locals[2].name, "NPARM.VALUE");
    EXPECT_EQ(m.locals[2].type, 2);       // Numeric
    EXPECT_EQ(m.locals[1].visibility, 2); // local
    EXPECT_FALSE(m.hasFirstIndex);
    // The printer has to recognise each filled-in default and leave it out. Otherwise a result
    // line or the name NPARM.VALUE would appear in text whose author never wrote it.
    EXPECT_EQ(TReportPrinter::Print(r),
              "class C\n  method M\n    param a : Numeric\n    nparm\n  end\nend\n");
}

// Each text is stored as the initial value of an AnyType variable, so one declaration can carry
// values of different kinds, and is then printed again.
TEST(ReportText, ValuesReadBackToTheSameBits) {
    struct Case {
        const char* text;
        int32_t kind;
        // Rows of another kind put 0 here, and it is not compared for them.
        double number; // Numeric only
    };
    // The texts must be in the printer's own spelling, since they are also compared after
    // printing: 1e+300, not 1e300. The rows "" and null share kind 1 but must print differently,
    // so the parsed value has to keep an empty string apart from a null one.
    const Case cases[] = {
        {"0", 2, 0.0},
        {"-0", 2, -0.0},
        {"0.1", 2, 0.1},
        {"1e+300", 2, 1e300},
        {"-inf", 2, -INFINITY},
        {"123456.789", 2, 123456.789},
        {"5e-324", 2, 5e-324},
        {"\"\"", 1, 0},
        {"null", 1, 0},
        {"Point(bad, -1)", 3, 0},
        {"Flag(0xffffffff)", 5, 0},
        {"Id(2147483647)", 6, 0},
    };
    for (const Case& c : cases) {
        std::string text = std::string("class C\n  var v : AnyType = ") + c.text + "\nend\n";
        TReportSource r = TReportParser::Parse(text);
        // Refers into r, so it is valid only until the end of this pass of the loop.
        const TSrcValue& v = r.classes[0].variables[0].value;
        EXPECT_EQ(v.kind, c.kind) << c.text;
        if (c.kind == 2) {
            // Compares bytes because == treats 0.0 and -0.0 as equal, which would let a lost sign
            // through. 5e-324 is the smallest positive double, so any rounding towards zero shows
            // up here too.
            EXPECT_EQ(std::memcmp(&v.number, &c.number, sizeof(double)), 0) << c.text;
        }
        EXPECT_EQ(TReportPrinter::Value(v), c.text);
    }
}

TEST(ReportText, NormalisingIgnoresLayoutAndCommentsOnly) {
    // Indentation goes, runs of blanks between tokens shrink to one space, and a line left empty
    // disappears, as does the comment.
    EXPECT_EQ(NormaliseReportText("  class   C ; a comment\n\n\tend\n"), "class C\nend\n");
    // A semicolon inside quotes is part of the string and starts no comment; the one after the
    // closing quote does.
    EXPECT_EQ(NormaliseReportText("var s = \"a;b\"  ; c\n"), "var s = \"a;b\"\n");
    // Escapes are compared by the bytes they stand for; other tokens as written.
    EXPECT_EQ(NormaliseReportText("x \"\\x41\"\n"), NormaliseReportText("x \"A\"\n"));
    EXPECT_NE(NormaliseReportText("x 1.0\n"), NormaliseReportText("x 1\n"));
}

// Calls the parser alone, so these mistakes must be found without building a report. Each text
// holds one mistake, with lines counted from 1.
TEST(ReportText, SourceErrorsNameTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"class C\n  method M\n    code\n      Frobnicate\n  end\nend\n", 4, "unknown opcode 'Frobnicate'"},
        {"class C\n  method M\n    code\n      Jump L9\n  end\nend\n", 4, "label 'L9' is not defined"},
        {"class C\n  method M\n    code\n    L1:\n    L1:\n  end\nend\n", 5, "label 'L1' is defined twice"},
        {"class C\n  method M\n    code\n      Instruction\n  end\nend\n", 4, "abstract instruction class"},
        {"class C\n  var s : String = \"abc\n", 2, "string without closing"},
        {"class C\n  var s : String = \"\\q\"\nend\n", 2, "unknown escape"},
        {"class C\n  param p : Numeric = 3\nend\n", 2, "'param' variables store no value"},
        {"class C\n  var v : Colour\nend\n", 2, "unknown type 'Colour'"},
        {"class C\n  var v : Numeric = undefined\nend\n", 2, "'undefined' is only allowed"},
        {"class C\n  var v : Flag = Flag(99999999999)\nend\n", 2, "outside the 32-bit integer range"},
        {"class C\nend\nnode C\n  node C\n  end\nend\n", 4, "a child node needs 'in PORT'"},
        {"class C\nend\nnode C\nend\nnode C\nend\n", 5, "one root node"},
        {"class C\n  method M\n", 2, "method 'M' has no 'end'"},
        {"class C\n  var x : Numeric bogus\nend\n", 2, "unknown attribute 'bogus'"},
        {"klass C\n", 1, "unknown statement 'klass'"},
        {"class C\n  var x : Numeric = Point(1)\nend\n", 2, "expected ','"},
        {"class C\n  import x : Numeric\n  var y : Numeric bind 3\nend\n", 3,
         "only 'import' variables have bindings"},
        // The flags belong to the parent's child entry, which the root has not.
        {"class C\nend\nnode C disposed\nend\n", 3, "the root node has no child entry to hold 'disposed'"},
        {"class C\nend\nnode C flags 2\nend\n", 3, "the root node has no child entry to hold 'flags'"},
        {"class C\nend\nnode C\n  node C in P flags 256\n  end\nend\n", 4, "the flags are one byte"},
        {"class C\nend\nnode C\n  slots -1\nend\n", 4, "a node has 0 to 1048576 slots"},
        {"class C\nend\nnode C\n  slots 2000000000\nend\n", 4, "a node has 0 to 1048576 slots"},
    };
    for (const Case& c : cases) {
        try {
            TReportParser::Parse(c.text, "r.qdt");
            // Reached only when Parse returns normally. It records a failure without leaving the
            // test, so the remaining rows still run. An exception of another type is not caught
            // here and ends the test.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const TExReportSource& e) {
            EXPECT_EQ(e.Line(), c.line) << c.text;
            std::string text = e.Text().c_str();
            // Looks for a part of the message, so a row needs to give only its telling words.
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
            // With a start position of 0, rfind can match only at the very beginning, which makes
            // this a prefix test: the first row must start with "r.qdt:4: ".
            EXPECT_EQ(text.rfind("r.qdt:" + std::to_string(c.line) + ": ", 0), 0u) << text;
        }
    }
}

// Goes through MakeQdf with an output path, so it covers mistakes that show when names, types and
// sizes are checked against the rest of the report.
TEST(ReportText, BuildErrorsNameTheLine) {
    struct Case {
        // A std::string rather than a pointer, because some rows are joined at run time from long
        // runs of characters; a pointer into such a temporary would dangle once the table is
        // built.
        std::string text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"class C\nend\nnode D\nend\n", 3, "no class is named 'D'"},
        // An implied system table names the line that first calls the built-in; a given one its own line.
        {"class C\n  method M\n    code\n      SystemCall Frob 0\n  end\nend\nnode C\nend\n", 4,
         "'Frob' is no built-in method of node code"},
        {"class C\n  method M\n    code\n      SystemCall StrLen\n  end\n  sys StrLeft\nend\nnode C\nend\n",
         4, "built-in 'StrLen' is not in the system table"},
        // ThisPortFirst exists for port code only.
        {"class C\n  sys ThisPortFirst\nend\nnode C\nend\n", 2, "no built-in method of node code"},
        {"class C\n  port P\n    sys StrLen\n    sys Frob\n  end\nend\nnode C\nend\n", 4,
         "'Frob' is no built-in method of port code"},
        {"class C\nend\ntop D\nnode C\nend\n", 3, "the top class: no class is named 'D'"},
        {"class C\n  var n : Numeric\n  parents D\nend\nnode C\nend\n", 3, "a parent: no class is named 'D'"},
        {"class C\n  port P default C\n    allow C D\n  end\nend\nnode C\nend\n", 3,
         "an allowed class: no class is named 'D'"},
        // A stored text has an int16 length: names and string values alike.
        {"class C\n  var s : String\nend\nnode C\n  s = \"" + std::string(32768, 'x') + "\"\nend\n", 5,
         "a text is longer than the 32767 bytes"},
        {"class C\n  method M\n    code\n      Return name \"" + std::string(40000, 'x') +
             "\"\n  end\nend\nnode C\nend\n",
         4, "an instruction text is longer than"},
        {"attach \"" + std::string(32768, 'n') + "\" data \"\"\nclass C\nend\nnode C\nend\n", 1,
         "an attachment name is longer than"},
        {"class C\n  var n : Numeric = \"text\"\nend\nnode C\nend\n", 2,
         "is Numeric but the value is a String"},
        {"class C\n  var n : Numeric\nend\nnode C\n  n = Point(1, 2)\nend\n", 5,
         "is Numeric but the value is a Point"},
        {"class C\n  port P\n  end\nend\nclass D\nend\nnode C\n  node D in P\n  end\nend\n", 8,
         "does not list 'C' among its parents"},
        {"class C\nend\nnode C\n  node C in Q\n  end\nend\n", 4, "class 'C' has no port 'Q'"},
        {"class C\n  method M\n    code\n      PushLocal q\n  end\nend\nnode C\nend\n", 4,
         "has no variable 'q'"},
        {"class C\n  method M\n    code\n      UserCall N\n  end\nend\nnode C\nend\n", 4,
         "has no user method 'N'"},
        {"class C\n  vtable\n    N\n  end\nend\nnode C\nend\n", 3, "no method is named 'N'"},
        {"attach \"missing.bmp\"\nclass C\nend\nnode C\nend\n", 1, "cannot read the attachment file"},
        {"class C\n  var s : String = \"a\\x00b\"\nend\nnode C\nend\n", 2, "cannot hold the byte 0"},
        {"class C\nend\n", 0, "no root node"},
        {"class C\n  parents C\n  var n : Numeric\n  import u : Numeric bind C:n\n  port P\n  end\nend\n"
         "node C\n  node C in P\n    u = 3\n  end\nend\n",
         10, "is bound to the parent when the node is read"},
        {"class C\n  parents C\n  import u : Numeric bind C:nothing\nend\nnode C\nend\n", 3,
         "has no variable 'nothing'"},
    };
    // Shared by all rows, which write to the same file name, so a file left by one row could also
    // fail the check of later ones.
    TempFolder dir;
    for (const Case& c : cases) {
        try {
            MakeQdf(c.text, "r.qdt", dir.Path(), dir.File("r.qdf"));
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const TExReportSource& e) {
            std::string text = e.Text().c_str();
            EXPECT_EQ(e.Line(), c.line) << text;
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        }
        // Stands after the try block so that it runs whether or not the error came: a failed build
        // must leave no output file behind.
        EXPECT_FALSE(FileExists(dir.File("r.qdf"))) << c.text;
    }
}

TEST(ReportOpcodes, EveryCreatableClassOfTheListIsAnInstructionOfTheProgram) {
    // Comes first because the loop looks up classes by name in the default registry.
    RegisterQdlClasses();
    int creatable = 0;
    for (const TReportOpcode& op : TReportOpcodes::All()) {
        // Both lookups give an index into All(), and the opcode and the class name of one entry
        // must lead to the same index.
        EXPECT_EQ(TReportOpcodes::Find(op.opcode), TReportOpcodes::FindClass(op.className));
        const TRttisClass* entry = TRttisRegistry::Default().FindByName(op.className);
        // Stops the test here, since entry is dereferenced further down. Abstract classes must be
        // registered as well, although none is created.
        ASSERT_NE(entry, nullptr) << op.className;
        if (op.isAbstract)
            continue;
        ++creatable;
        // New hands over a raw pointer; the unique_ptr frees the object at the end of each pass,
        // also when an ASSERT below returns early. The pointer named in merely borrows it.
        std::unique_ptr<TRttisObject> made(entry->New());
        // Gives null when the created object is not derived from TInstruction, which the next
        // check turns into a failure.
        auto* in = dynamic_cast<TInstruction*>(made.get());
        ASSERT_NE(in, nullptr) << op.className;
        // A new instruction bears the text the table gives.
        if (op.text)
            EXPECT_STREQ(in->Name(), op.text);
        else
            EXPECT_TRUE(in->name.IsNull()) << op.className;
    }
    // Both totals are fixed by hand: 51 creatable classes and 5 abstract ones make 56. Adding an
    // instruction to the list means changing this number, and the next one too if the class can be
    // created.
    EXPECT_EQ(TReportOpcodes::All().size(), 56u);
    EXPECT_EQ(creatable, 51); // all but the five abstract bases
    // Abstract bases can be found by opcode too, which lets the parser answer "Instruction" with a
    // message of its own instead of calling it an unknown opcode.
    EXPECT_STREQ(TReportOpcodes::All()[TReportOpcodes::Find("Instruction")].className, "TInstruction");
    EXPECT_STREQ(TReportOpcodes::All()[TReportOpcodes::Find("NumAdd")].className, "TINumAdd");
}

// The shape says which operands follow an opcode in the text: none for Return, a port and a method
// for PortUserCall, as in "PortUserCall Body Alias".
TEST(ReportOpcodes, OperandsFollowTheClassTree) {
    struct Case {
        const char* opcode;
        TSrcShape shape;
    };
    // Jumps share the Offset shape, whose operand may be a label or a signed number: kEverything
    // has both "Jump L1" and "JZero +100".
    const Case cases[] = {
        {"PushLocal", TSrcShape::LocalVar},
        {"PushObject", TSrcShape::ClassVar},
        {"PushVar", TSrcShape::RawIndex},
        {"Push", TSrcShape::None},
        {"PushImmediate", TSrcShape::Value},
        {"Pop", TSrcShape::Count},
        {"Jump", TSrcShape::Offset},
        {"JNotZero", TSrcShape::Offset},
        {"UserCall", TSrcShape::User},
        {"PortUserCall", TSrcShape::PortUser},
        {"SystemCall", TSrcShape::Sys},
        {"PortSystemCall", TSrcShape::PortSys},
        {"FarControlTransfer", TSrcShape::Far},
        {"Return", TSrcShape::None},
        {"GenericAssign", TSrcShape::None},
        {"Ref2Value", TSrcShape::None},
    };
    for (const Case& c : cases) {
        int i = TReportOpcodes::Find(c.opcode);
        // Find returns -1 for an unknown opcode, which must not be used as an index on the next
        // line.
        ASSERT_GE(i, 0) << c.opcode;
        EXPECT_EQ(TReportOpcodes::All()[i].shape, c.shape) << c.opcode;
    }
    EXPECT_EQ(TReportOpcodes::Find("pushlocal"), -1); // opcodes are matched exactly
}

} // namespace
