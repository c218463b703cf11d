// The general built-ins on their main paths and their errors, one table per family.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/TKeyTable.h"
#include "core/TraceState.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnblockedFifo.h"

namespace {

// Runs the test body inside a fresh folder as the current directory.
class InTempFolder {
public:
    // For the test's own reads and writes. The built-ins get bare names, which reach the same
    // folder through the current directory.
    std::string File(const std::string& name) const { return folder_.File(name); }

private:
    // Must stay before here_, which needs its path when built. In the reverse order of destruction
    // here_ goes first, while the folder still exists.
    TempFolder folder_;
    ScopedCurrentDir here_{folder_.Path()};
};

// The message follows this prefix directly, with no space or colon, and the expected texts keep it
// so.
const char* kSys = "Generic error calling system method";

} // namespace

// Counts are cut to whole numbers, so 2.9 takes two characters, and values beyond 32 bits stop at
// the largest one. A NULL text ends the call before the other arguments are looked at: StrLeft
// then accepts a String as its count, StrRight a negative one, and StrMid none at all.
TEST(SysText, SliceAndMeasure) {
    TTestTree tree;
    // Characters are single signed bytes. Chr keeps the low 8 bits, so 321 - 256 = 65 gives A, and
    // Asc of 0xE9 gives 233 - 256 = -23. The trims remove ASCII white space and leave 0xA0 alone.
    // StrFind ignores case, counts from 0 and finds an empty text at 0. Flags print in binary, so
    // 5 shows as 101.
    ExpectResults(
        *tree.root,
        {
            {"StrLeft", {S("abc"), N(5)}, "String:abc"},
            {"StrLeft", {S("abc"), N(2.9)}, "String:ab"},
            {"StrLeft", {NullS(), S("n is not read")}, "String:"},
            {"StrRight", {S("abc"), N(2)}, "String:bc"},
            {"StrRight", {S("abc"), N(7)}, "String:abc"},
            {"StrRight", {NullS(), N(-1)}, "String:"},
            {"StrMid", {S("abcdef"), N(2), N(10)}, "String:cdef"},
            {"StrMid", {S("abc"), N(3), N(1)}, "String:"},
            {"StrMid", {S("abc"), N(1), N(1)}, "String:b"},
            {"StrMid", {S("abc"), N(1), N(3e9)}, "String:bc"}, // saturates, never reads past the text
            {"StrMid", {S("abc"), N(3e9), N(3e9)}, "String:"},
            {"StrMid", {NullS()}, "String:"},
            {"StrLen", {S("hello")}, "Numeric:5"},
            {"StrLen", {NullS()}, "Numeric:0"},
            {"StrFind", {S("Hello World"), S("WORLD")}, "Numeric:6"},
            {"StrFind", {S("abc"), S("x")}, "Numeric:-1"},
            {"StrFind", {S("abc"), S("")}, "Numeric:0"},
            {"Str", {N(1.5)}, "String:1.5"},
            {"Str", {P(1, BadValue)}, "String:(1,*BAD*)"},
            {"Str", {F(5)}, "String:FLG:101"},
            {"Str", {TValue()}, "String:NULL"},
            {"Chr", {N(65)}, "String:A"},
            {"Chr", {N(321)}, "String:A"},
            {"Chr", {N(0)}, "String:"},
            {"Asc", {S("A")}, "Numeric:65"},
            {"Asc", {S("\xE9")}, "Numeric:-23"},
            {"Asc", {S("")}, "Numeric:0"},
            {"Asc", {NullS()}, "Numeric:0"},
            {"LTrim", {S(" \t a b \r\n")}, "String:a b \r\n"},
            {"RTrim", {S(" \t a b \r\n")}, "String: \t a b"},
            {"Trim", {S("\v\f a b \r\n")}, "String:a b"},
            {"Trim", {S("\xA0x\xA0")}, "String:\xA0x\xA0"},
        });
}

// The sign is judged on a count that is negative even after its fraction is cut: -1.5 becomes -1.
// Parameter numbers in the messages count from 0.
TEST(SysText, RejectNegativeCountsAndWrongKinds) {
    TTestTree tree;
    // A std::string, because two C strings cannot be joined with +.
    const std::string s = kSys;
    ExpectErrors(
        *tree.root,
        {
            {"StrLeft", {S("abc"), N(-1)}, s + "In StrLeft values <0 are not allowed!"},
            {"StrRight", {S("abc"), N(-0.5 - 1)}, s + "In StrRight values <0 are not allowed!"},
            {"StrMid", {S("abc"), N(-1), N(1)}, s + "In StrMid values <0 are not allowed!"},
            {"StrMid", {S("abc"), N(0), N(-1)}, s + "In StrMid values <0 are not allowed!"},
            {"StrReplace", {S("abc"), S("x"), N(-1), N(1)}, s + "In StrFind values <0 are not allowed!"},
            {"StrReplace", {S("abc"), S("x"), N(1), N(-1)}, s + "In StrFind values <0 are not allowed!"},
            {"StrLen", {N(5)}, "Type cast error: expected String but got a Numeric"},
            {"StrLeft", {S("abc"), S("2")}, "Type cast error: expected Numeric but got a String"},
            {"StrLeft", {S("abc")}, "Missing required parameter: parameter #1"},
            {"Str", {}, "Missing required parameter: parameter #0"},
        });
}

// The result is read from the first argument, not from the return value. Case changes touch ASCII
// letters and leave 0xE9 and 0xC9 as they are. StrReplace takes a start from 0 and a length: 1 and
// 2 replace "bc", a length past the end is cut to the rest, a start at the end changes nothing,
// and an empty replacement deletes.
TEST(SysText, ChangeTheirVariableInPlace) {
    TTestTree tree;
    ExpectFirstArgs(*tree.root, {
                                    {"StrUpper", {S("aBc\xE9z")}, "String:ABC\xE9Z"},
                                    {"StrLower", {S("AbC\xC9Z")}, "String:abc\xC9z"},
                                    {"StrReplace", {S("abcdef"), S("XY"), N(1), N(2)}, "String:aXYdef"},
                                    {"StrReplace", {S("abcdef"), S("XY"), N(4), N(10)}, "String:abcdXY"},
                                    {"StrReplace", {S("abcdef"), S("XY"), N(6), N(1)}, "String:abcdef"},
                                    {"StrReplace", {S("abcdef"), S(""), N(0), N(3)}, "String:def"},
                                });
    // NULL must stay NULL and not turn into an empty text.
    std::vector<TValue> null = {NullS()};
    CallBuiltin(*tree.root, "StrUpper", null);
    EXPECT_TRUE(null[0].AsString().IsNull());
}

TEST(SysNumbers, ConvertAndDivide) {
    TTestTree tree;
    ExpectResults(*tree.root, {
                                  {"Val", {S("  3.5")}, "Numeric:3.5"},
                                  {"Val", {S("3.5 ")}, "Numeric:0"},
                                  {"Val", {S("1e3")}, "Numeric:1000"},
                                  {"Val", {S("-2.5E-1")}, "Numeric:-0.25"},
                                  {"Val", {S("+4")}, "Numeric:4"},
                                  {"Val", {S(".5")}, "Numeric:0.5"},
                                  {"Val", {S("5.")}, "Numeric:5"},
                                  {"Val", {S("12a")}, "Numeric:0"},
                                  {"Val", {S("1e")}, "Numeric:0"},
                                  {"Val", {S("")}, "Numeric:0"},
                                  {"Val", {S("0x10")}, "Numeric:0"},
                                  {"Val", {S("inf")}, "Numeric:0"},
                                  {"Val", {S("nan")}, "Numeric:0"},
                                  {"Val",
                                   {S("\xA0"
                                      "1")},
                                   "Numeric:0"},
                                  {"CInt", {N(7.9)}, "Numeric:7"},
                                  {"CInt", {N(-7.9)}, "Numeric:-7"},
                                  {"CInt", {N(1e20)}, "Numeric:2147483647"},
                                  {"Mod", {N(7.9), N(2.5)}, "Numeric:1"},
                                  {"Mod", {N(-7), N(3)}, "Numeric:-1"},
                                  {"Mod", {N(7), N(-3)}, "Numeric:1"},
                                  {"Mod", {N(-2147483648.0), N(-1)}, "Numeric:0"},
                                  {"SysProva", {}, "Numeric:0"},
                              });
    // A divisor of 0.4 is not zero until its fraction is cut, so the test for zero has to come
    // after the cut.
    ExpectErrors(*tree.root,
                 {
                     {"Mod",
                      {N(1), N(0.4)},
                      "Generic error calling system methodInstruction 'Mod' called with divisor set to zero"},
                     {"Val", {N(1)}, "Type cast error: expected String but got a Numeric"},
                 });
}

// Switches the C library to a locale whose decimal point is ',': an installed one, or one built into
// the folder with localedef when none is installed.
bool UseDecimalCommaLocale(const TempFolder& folder) {
    // setlocale returns null and changes nothing for a name that is not installed. The first name
    // it accepts decides the answer, without trying the rest.
    const char* names[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "it_IT.UTF-8"};
    for (const char* name : names)
        if (std::setlocale(LC_ALL, name))
            return std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + folder.File("de_DE.UTF-8") + "' >/dev/null 2>&1";
    // -1 means that no process could be started. A localedef that ran and failed gives another
    // status and shows up below, when setlocale finds no locale.
    if (std::system(command.c_str()) == -1)
        return false;
    // Has to come before setlocale, which looks for locale data in the folder named by LOCPATH.
    setenv("LOCPATH", folder.Path().c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

// Val and Str read and write '.' whatever the process locale says.
TEST(SysNumbers, IgnoreTheUserLocale) {
    ScopedEnv locales("LOCPATH", nullptr); // UseDecimalCommaLocale may point it at the test's folder
    TTestTree tree;
    TempFolder folder;
    const bool comma = UseDecimalCommaLocale(folder);
    if (comma) {
        ExpectResults(*tree.root, {
                                      {"Val", {S("3.5")}, "Numeric:3.5"},
                                      {"Val", {S("3,5")}, "Numeric:0"},
                                      {"Str", {N(2.25)}, "String:2.25"},
                                  });
    }
    // Done on both paths and before the skip, which leaves the function: the locale belongs to the
    // whole process, and later tests would otherwise run with the decimal comma.
    std::setlocale(LC_ALL, "C");
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma could be had";
}

// The mode is compared as a whole number, not bit by bit. 16 replaces just the first match, but
// 18, though it contains 16, replaces them all; 2 ignores case, but 3 does not. With 1 the plus
// sign is an ordinary character, so "a+" matches those two characters of "a+b" and leaves "Xb".
// NULL text counts as empty, which "x*" matches once.
TEST(SysRegSub, UsesOnlySingleModes) {
    TTestTree tree;
    ExpectResults(*tree.root,
                  {
                      {"RegSub", {S("a-b-c"), S("-"), S("+"), N(0)}, "String:a+b+c"},
                      {"RegSub", {S("a-b-c"), S("-"), S("+"), N(16)}, "String:a+b-c"},
                      {"RegSub", {S("a-b-c"), S("-"), S("+"), N(18)}, "String:a+b+c"},
                      {"RegSub", {S("aBc"), S("b"), S("x"), N(2)}, "String:axc"},
                      {"RegSub", {S("aBc"), S("b"), S("x"), N(3)}, "String:aBc"},
                      {"RegSub", {S("xaby"), S("(a)(b)"), S("$2$1"), N(0)}, "String:xbay"},
                      // No sub-matches: groups read as not taking part, never as positions left unfilled.
                      {"RegSub", {S("xaby"), S("(a)(b)"), S("[$2$1]"), N(4)}, "String:x[]y"},
                      {"RegSub", {S("a+b"), S("a+"), S("X"), N(1)}, "String:Xb"},
                      {"RegSub", {NullS(), S("x*"), S("y"), N(0)}, "String:y"},
                  });
    // The reason given by the regex library differs between systems, so just the start of the
    // message and the part quoting the pattern are compared.
    const std::string text = ErrorText(*tree.root, "RegSub", {S("abc"), S("(b"), S("x"), N(0)});
    EXPECT_EQ(text.rfind("Error ", 0), 0u) << text;
    EXPECT_NE(text.find(" executing TRegEx::SetPattern/regcomp [(b]"), std::string::npos) << text;
}

TEST(SysNode, DescribesTheNodeAndKeepsGlobalKeysAtTheRoot) {
    TTestTree tree;
    ExpectResults(*tree.root, {{"ObjDesc", {}, "String:UniqId:17 Class:Body"}});
    // The rows run in order on one tree. Called on the child, the second GlobalSet replaces the
    // first despite the different case, which leaves one key at the root and none at the child.
    ExpectResults(*tree.kid, {
                                 {"GlobalSet", {S("Title"), S("A")}, "NoType:NULL"},
                                 {"GlobalSet", {S("TITLE"), S("B")}, "NoType:NULL"},
                                 {"GlobalGet", {S("title")}, "String:B"},
                                 {"GlobalGet", {S("missing")}, "String:"},
                             });
    EXPECT_STREQ(tree.root->globalKeys.Get("Title"), "B");
    EXPECT_EQ(tree.root->globalKeys.Count(), 1);
    EXPECT_EQ(tree.kid->globalKeys.Count(), 0);
    EXPECT_EQ(ErrorText(*tree.kid, "GlobalSet", {S("k"), N(1)}),
              "Type cast error: expected String but got a Numeric");
}

TEST(SysTrace, PrintsIntoThePlacementTraceOnlyWhenItIsOpen) {
    TTestTree tree;
    std::vector<TValue> args = {R(0, 0, 10, 20)};
    // Returning without a failure is the whole check here.
    CallBuiltin(*tree.root, "PrintRectHandle", args); // trace closed: nothing, no failure

    std::ostringstream trace;
    // A global that borrows the local stream, so it is set back to null below before the stream
    // goes away.
    PlaceLog = &trace;
    // One handler for all six: each prints whatever kind it is given.
    std::vector<TValue> calls[] = {{N(0.25)}, {S("x")}, {R(0, 0, 10, 20)}, {I(-3)}, {F(5)}, {P(1, BadValue)}};
    // Paired by index with the values above.
    const char* names[] = {"PrintHandle",   "PrintStrHandle",  "PrintRectHandle",
                           "PrintIdHandle", "PrintFlagHandle", "PrintPointHandle"};
    for (int i = 0; i < 6; ++i)
        CallBuiltin(*tree.root, names[i], calls[i]);
    std::vector<TValue> place = {S("placing")};
    CallBuiltin(*tree.root, "TracePlace", place);
    PlaceLog = nullptr;
    EXPECT_EQ(trace.str(),
              "QDL PRINT [0.25]\nQDL PRINT [x]\nQDL PRINT [{(0,0),(10,20)}]\nQDL PRINT [ID:BAD]\n"
              "QDL PRINT [FLG:101]\nQDL PRINT [(1,*BAD*)]\nplacing\n");
}

TEST(SysFiles, LogAppendsToTheReportLogWhileTheSwitchIsOn) {
    TTestTree tree;
    InTempFolder here;
    LogCommandOn = 0;
    // A Numeric where Log expects a String would throw if it were read, so a quiet return proves
    // that the switch is tested first.
    std::vector<TValue> wrongKind = {N(3)};
    CallBuiltin(*tree.root, "Log", wrongKind); // off: the argument is not even read
    EXPECT_FALSE(std::ifstream(here.File("orvex.log")).good());

    LogCommandOn = 1;
    std::vector<TValue> first = {S("first")}, second = {S("second")};
    CallBuiltin(*tree.root, "Log", first);
    CallBuiltin(*tree.root, "Log", second);
    // The switch is global, so it is turned off again before the comparison and for the tests that
    // follow.
    LogCommandOn = 0;
    EXPECT_EQ(ReadWholeFile(here.File("orvex.log")), "first\nsecond\n");
}

TEST(SysFiles, LogFindsAnExistingLogWhateverItsCase) {
    TTestTree tree;
    InTempFolder here;
    // The temporary stream closes at the end of this statement, so the old line is on disk before
    // Log appends to it.
    std::ofstream(here.File("ORVEX.LOG")) << "old\n";
    LogCommandOn = 1;
    std::vector<TValue> line = {S("new")};
    CallBuiltin(*tree.root, "Log", line);
    LogCommandOn = 0;
    EXPECT_EQ(ReadWholeFile(here.File("ORVEX.LOG")), "old\nnew\n");
}

// The third argument combines two choices: 1 appends instead of replacing, and 2 adds a line end
// after the value. So 0 replaces without a line end and 3 appends with one.
TEST(SysFiles, WriteOnFileReplacesOrAppends) {
    TTestTree tree;
    InTempFolder here;
    struct TWrite {
        std::vector<TValue> args;
        const char* content; // the file afterwards
    };
    // The rows build on one file: "1.5" grows to "1.5abc" with a line end, then gets "(1,2)", and
    // is then replaced by NULL before the last append.
    const TWrite writes[] = {
        {{S("out.txt"), N(1.5), N(0)}, "1.5"},
        {{S("out.txt"), S("abc"), N(3)}, "1.5abc\n"},
        {{S("out.txt"), P(1, 2), N(1)}, "1.5abc\n(1,2)"},
        {{S("out.txt"), TValue(), N(2)}, "NULL\n"},
        {{S("OUT.TXT"), S("x"), N(1)}, "NULL\nx"}, // an existing file found without regard to case
    };
    for (const TWrite& w : writes) {
        std::vector<TValue> args = w.args;
        CallBuiltin(*tree.root, "WriteOnFile", args);
        EXPECT_EQ(ReadWholeFile(here.File("out.txt")), w.content);
    }
    // The name in capitals went to the existing file, so no second file may appear.
    EXPECT_FALSE(std::ifstream(here.File("OUT.TXT")).good());

    // A backslash separates folders here, and the folder too is found without regard to case:
    // "sub" reaches Sub.
    ASSERT_EQ(mkdir(here.File("Sub").c_str(), 0755), 0);
    std::vector<TValue> nested = {S("sub\\Data.txt"), S("d"), N(0)};
    CallBuiltin(*tree.root, "WriteOnFile", nested);
    EXPECT_EQ(ReadWholeFile(here.File("Sub/Data.txt")), "d");

    // A file that cannot be opened is passed over without an exception.
    std::vector<TValue> unwritable = {S("no/such/folder/x.txt"), S("v"), N(0)};
    EXPECT_NO_THROW(CallBuiltin(*tree.root, "WriteOnFile", unwritable));

    // A FIFO the report names gets nothing, at once: no wait for a reader in the open.
    UnblockedFifo fifo(here.File("pipe"));
    // Replacing and appending are both tried on the pipe.
    for (double mode : {0.0, 1.0}) {
        std::vector<TValue> piped = {S("pipe"), S("v"), N(mode)};
        EXPECT_NO_THROW(CallBuiltin(*tree.root, "WriteOnFile", piped));
    }
    EXPECT_FALSE(fifo.Rescued());
}

// A command killed by a signal gives 128 plus the signal number, as shells report it: 128 + 9 =
// 137. The $$ is the shell's own process number, so the shell kills itself.
TEST(SysFiles, SystemRunsTheCommandThroughTheShellAndGivesItsExitStatus) {
    TTestTree tree;
    InTempFolder here;
    ExpectResults(*tree.root, {
                                  {"System", {S("exit 3")}, "Numeric:3"},
                                  {"System", {S("echo made > made.txt")}, "Numeric:0"},
                                  {"System", {S("kill -9 $$")}, "Numeric:137"},
                              });
    // The relative name landed in the temporary folder, so the command inherits the current
    // directory.
    EXPECT_EQ(ReadWholeFile(here.File("made.txt")), "made\n");
}
