// The system-method tables: sizes, positions (part of the file format), signatures, single build.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/SystemTables.h"
#include "qdl/TSystemCode.h"
#include "qdl/TVarBase.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

std::string NameAt(int32_t table, int32_t index) {
    const TSystemCode* code = SystemCodeTables[table].At(index);
    return code ? code->name.c_str() : "<none>";
}

// "S,N&->R": parameter kinds in call order with & for by-reference, then the result kind.
std::string Signature(const TSystemCode& code) {
    std::string params;
    // ParamCount covers the parameters alone; the result is kept apart, as entry 0 of locals, and
    // is read separately below.
    const int32_t n = code.locals.ParamCount();
    // The builder stores the parameters last first.
    for (int32_t k = n - 1; k >= 0; --k) {
        // With n = 4, as for StrReplace, k = 3 yields the first parameter of the call and k = 0
        // the last one. Counting upwards would print the signature backwards.
        const TVarParameter* p = code.locals.Param(k);
        if (!params.empty())
            params += ",";
        params += BasicTypeName(p->type);
        if (p->passingMode == PassingMode::ByReference)
            params += "&";
    }
    // Entry 0 has to be the result variable. The cast gives null when it is some other kind of
    // variable, and the text then ends in "->missing", which matches no expected signature.
    const auto* ret = dynamic_cast<const TVarReturn*>(code.locals.At(0));
    return params + "->" + (ret ? BasicTypeName(ret->type) : "missing");
}

// One letter for each kind the stored rows use. NoType becomes '-', the mark for a method without
// result, while an unlisted kind becomes '?', which appears in no row and so makes the comparison
// fail.
char KindLetter(BasicType kind) {
    switch (kind) {
    case BasicType::String:
        return 'S';
    case BasicType::Numeric:
        return 'N';
    case BasicType::Point:
        return 'P';
    case BasicType::Rect:
        return 'R';
    case BasicType::Flag:
        return 'F';
    case BasicType::IndexId:
        return 'I';
    case BasicType::AnyType:
        return 'A';
    case BasicType::NoType:
        return '-';
    default:
        return '?';
    }
}

// "S&,S,N,N": the parameter kinds in call order, '&' after a by-reference one.
std::string ParamLetters(const TSystemCode& code) {
    std::string params;
    // Runs from the last index down for the same reason as in Signature. StrReplace has four
    // parameters: k = 3 gives "S&", then k = 2, 1, 0 add ",S", ",N" and ",N". Without parameters
    // the loop is skipped and the text stays empty.
    for (int32_t k = code.locals.ParamCount() - 1; k >= 0; --k) {
        const TVarParameter* p = code.locals.Param(k);
        if (!params.empty())
            params += ",";
        params += KindLetter(p->type);
        if (p->passingMode == PassingMode::ByReference)
            params += "&";
    }
    return params;
}

// A procedure gives '-' through its NoType result. '?' stands for an entry 0 that is not a result
// variable, or for a result of a kind KindLetter does not list.
char ResultLetter(const TSystemCode& code) {
    const auto* ret = dynamic_cast<const TVarReturn*>(code.locals.At(0));
    return ret ? KindLetter(ret->type) : '?';
}

} // namespace

TEST(SystemTables, HaveTheirStoredSizesAndLeaveTheOtherTablesEmpty) {
    // Each test here starts with this call, so it can run alone or in any order and still find the
    // tables filled.
    EnsureSystemTables();
    // The two sizes differ by two: SysProva is in table 0 but not in table 4, and the three
    // ThisPort methods are in table 4 but not in table 0, so 105 - 1 + 3 = 107.
    EXPECT_EQ(SystemCodeTables[0].Count(), 105);
    EXPECT_EQ(SystemCodeTables[4].Count(), 107);
    for (int32_t t : {1, 2, 3, 5, 6, 7})
        EXPECT_EQ(SystemCodeTables[t].Count(), 0) << "table " << t;
}

TEST(SystemTables, PlaceEachMethodAtItsStoredPosition) {
    EnsureSystemTables();
    struct TPlace {
        int32_t table;
        int32_t index;
        const char* name;
    };
    // Samples on both sides of the points where the two numberings drift apart. Up to
    // CanvasGetOccupation the index in table 4 is one lower (78 and 77); after the three ThisPort
    // methods it is two higher (PortId is 79 and 81).
    const TPlace places[] = {
        {0, 0, "SysProva"},
        {0, 1, "PrintHandle"},
        {4, 0, "PrintHandle"},
        {0, 17, "StrReplace"},
        {4, 16, "StrReplace"},
        {0, 58, "RegionQuery"},
        {0, 59, "CanvasWriteTextFmt"},
        {4, 58, "CanvasWriteTextFmt"},
        {0, 78, "CanvasGetOccupation"},
        {4, 77, "CanvasGetOccupation"},
        {0, 79, "PortId"},
        {4, 78, "ThisPortFirst"},
        {4, 79, "ThisPortNext"},
        {4, 80, "ThisPortId"},
        {4, 81, "PortId"},
        {0, 83, "WriteOnFile"},
        {4, 85, "WriteOnFile"},
        {0, 95, "System"},
        {4, 100, "CanvasWriteRTF"},
        {0, 100, "CanvasWriteBarcode"},
        {0, 102, "CanvasWriteGlobaFmt"},
        {4, 104, "CanvasWriteGlobaFmt"},
        {0, 104, "GlobalGet"},
        {4, 106, "GlobalGet"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run lists each displaced method with its
    // table and index.
    for (const TPlace& p : places)
        EXPECT_EQ(NameAt(p.table, p.index), p.name) << "table " << p.table << " index " << p.index;
}

// The whole stored order, kept here independently of the method list so that a line moved, added or
// dropped there fails: reports name built-ins by these positions. -1: not in that table.
TEST(SystemTables, MatchTheStoredOrderEntryByEntry) {
    EnsureSystemTables();
    struct TStored {
        int32_t node;       // index in table 0
        int32_t port;       // index in table 4
        const char* name;   // as reports store it
        const char* params; // kinds in call order, '&' by reference
        char result;        // '-' none
    };
    // One row serves both tables, so a method's kinds are written once and checked against each
    // table that holds it. A method added to a table needs a row here, with the indexes of the
    // rows after it raised to match.
    const TStored stored[] = {
        {0, -1, "SysProva", "", 'N'},
        {1, 0, "PrintHandle", "N", '-'},
        {2, 1, "PrintStrHandle", "S", '-'},
        {3, 2, "PrintIdHandle", "I", '-'},
        {4, 3, "PrintRectHandle", "R", '-'},
        {5, 4, "PrintFlagHandle", "F", '-'},
        {6, 5, "PrintPointHandle", "P", '-'},
        {7, 6, "Log", "S", '-'},
        {8, 7, "ObjDesc", "", 'S'},
        {9, 8, "Str", "A", 'S'},
        {10, 9, "StrLeft", "S,N", 'S'},
        {11, 10, "StrRight", "S,N", 'S'},
        {12, 11, "StrMid", "S,N,N", 'S'},
        {13, 12, "StrLen", "S", 'N'},
        {14, 13, "StrUpper", "S&", '-'},
        {15, 14, "StrLower", "S&", '-'},
        {16, 15, "StrFind", "S,S", 'N'},
        {17, 16, "StrReplace", "S&,S,N,N", '-'},
        {18, 17, "RectX1", "R", 'N'},
        {19, 18, "RectY1", "R", 'N'},
        {20, 19, "RectX2", "R", 'N'},
        {21, 20, "RectY2", "R", 'N'},
        {22, 21, "RectTopLeft", "R", 'P'},
        {23, 22, "RectBottomRight", "R", 'P'},
        {24, 23, "RectSize", "R", 'P'},
        {25, 24, "RectHeight", "R", 'N'},
        {26, 25, "RectWidth", "R", 'N'},
        {27, 26, "RectContains", "R,R", 'N'},
        {28, 27, "RectSetX1", "R&,N", '-'},
        {29, 28, "RectSetY1", "R&,N", '-'},
        {30, 29, "RectSetX2", "R&,N", '-'},
        {31, 30, "RectSetY2", "R&,N", '-'},
        {32, 31, "RectSetTopLeft", "R&,P", '-'},
        {33, 32, "RectSetBottomRight", "R&,P", '-'},
        {34, 33, "RectSetSize", "R&,P", '-'},
        {35, 34, "RectSetHeight", "R&,N", '-'},
        {36, 35, "RectSetWidth", "R&,N", '-'},
        {37, 36, "RectSetBad", "R&", '-'},
        {38, 37, "RectIsBad", "R", 'N'},
        {39, 38, "PointX", "P", 'N'},
        {40, 39, "PointY", "P", 'N'},
        {41, 40, "PointSet", "P&,N,N", '-'},
        {42, 41, "PointSetX", "P&,N", '-'},
        {43, 42, "PointSetY", "P&,N", '-'},
        {44, 43, "PointSetBad", "P&", '-'},
        {45, 44, "PointIsBad", "P", 'N'},
        {46, 45, "FlagSet", "F&,N", '-'},
        {47, 46, "FlagReset", "F&,N", '-'},
        {48, 47, "FlagQuery", "F,N", 'N'},
        {49, 48, "RegionMinRect", "N", 'R'},
        {50, 49, "RegionContainer", "N", 'R'},
        {51, 50, "RegionPortRect", "N,I", 'R'},
        {52, 51, "RegionGet", "N,I", 'R'},
        {53, 52, "RegionObjectId", "N,I", 'I'},
        {54, 53, "RegionPortFirst", "N,I", 'I'},
        {55, 54, "RegionPortLast", "N,I", 'I'},
        {56, 55, "RegionPortNext", "N,I,I", 'I'},
        {57, 56, "RegionPortPrev", "N,I,I", 'I'},
        {58, 57, "RegionQuery", "N,N", 'I'},
        {59, 58, "CanvasWriteTextFmt", "R,S,N", 'R'},
        {60, 59, "CanvasWriteText", "S", 'R'},
        {61, 60, "CanvasNewLine", "", '-'},
        {62, 61, "CanvasLine", "P,P", '-'},
        {63, 62, "CanvasBitmap", "S,R", '-'},
        {64, 63, "CanvasRectangle", "R", '-'},
        {65, 64, "CanvasPenUp", "", '-'},
        {66, 65, "CanvasPenDown", "", '-'},
        {67, 66, "CanvasIsPenDown", "", 'N'},
        {68, 67, "CanvasGhostOn", "", '-'},
        {69, 68, "CanvasGhostOff", "", '-'},
        {70, 69, "CanvasIsGhostOff", "", 'N'},
        {71, 70, "CanvasPushState", "", '-'},
        {72, 71, "CanvasPopState", "", '-'},
        {73, 72, "CanvasSetFont", "N,S,N", '-'},
        {74, 73, "CanvasSetStyle", "N", '-'},
        {75, 74, "CanvasLineHeight", "", 'N'},
        {76, 75, "CanvasGetCursor", "", 'P'},
        {77, 76, "CanvasSetCursor", "P", '-'},
        {78, 77, "CanvasGetOccupation", "", 'R'},
        {-1, 78, "ThisPortFirst", "", 'I'},
        {-1, 79, "ThisPortNext", "I", 'I'},
        {-1, 80, "ThisPortId", "", 'I'},
        {79, 81, "PortId", "S", 'I'},
        {80, 82, "CanvasGetBitmapSize", "S", 'P'},
        {81, 83, "CanvasOle", "S,R,P,N,N", '-'},
        {82, 84, "CanvasGetOleSize", "S", 'P'},
        {83, 85, "WriteOnFile", "S,A,N", '-'},
        {84, 86, "CanvasSetColor", "N", '-'},
        {85, 87, "CanvasRectangleFill", "R,N", '-'},
        {86, 88, "Val", "S", 'N'},
        {87, 89, "CInt", "N", 'N'},
        {88, 90, "Mod", "N,N", 'N'},
        {89, 91, "Chr", "N", 'S'},
        {90, 92, "Asc", "S", 'N'},
        {91, 93, "LTrim", "S", 'S'},
        {92, 94, "RTrim", "S", 'S'},
        {93, 95, "Trim", "S", 'S'},
        {94, 96, "RegSub", "S,S,S,N", 'S'},
        {95, 97, "System", "S", 'N'},
        {96, 98, "CanvasSetFontExt", "N,S,N,N", '-'},
        {97, 99, "CanvasSetBgColor", "N", '-'},
        {98, 100, "CanvasWriteRTF", "R,S,N,N,N&", 'R'},
        {99, 101, "TracePlace", "S", '-'},
        {100, 102, "CanvasWriteBarcode", "P,N,S,N,N,N,N,N,N,N", 'R'},
        {101, 103, "CanvasWriteGlobal", "S", 'R'},
        {102, 104, "CanvasWriteGlobaFmt", "R,S,N", 'R'},
        {103, 105, "GlobalSet", "S,S", '-'},
        {104, 106, "GlobalGet", "S", 'S'},
    };
    // Count the rows that claim a place in each table, for comparison with the real sizes after
    // the loop.
    int32_t inNode = 0;
    int32_t inPort = 0;
    for (const TStored& e : stored) {
        // Checks the row twice, first against table 0 and then against table 4. A -1 is skipped
        // before the counter moves, so SysProva counts for table 0 alone.
        for (const auto& [table, index] : {std::pair{0, e.node}, std::pair{4, e.port}}) {
            if (index < 0)
                continue;
            (table == 0 ? inNode : inPort)++;
            const TSystemCode* code = SystemCodeTables[table].At(index);
            // ASSERT rather than EXPECT, because the checks below dereference the entry.
            ASSERT_NE(code, nullptr) << e.name << " at " << table << "/" << index;
            EXPECT_EQ(code->name, e.name) << table << "/" << index;
            EXPECT_EQ(ParamLetters(*code), e.params) << e.name << " in table " << table;
            EXPECT_EQ(ResultLetter(*code), e.result) << e.name << " in table " << table;
        }
    }
    // The loop looks just at positions named in a row. An extra entry at the end of a table would
    // escape it, and these two totals catch that.
    EXPECT_EQ(inNode, SystemCodeTables[0].Count());
    EXPECT_EQ(inPort, SystemCodeTables[4].Count());
}

TEST(SystemTables, ResolveReportReferencesByTableAndIndex) {
    EnsureSystemTables();
    TSystemVTable vtable;
    // The same index 104 is used with both tables on purpose: it is GlobalGet in table 0 and
    // CanvasWriteGlobaFmt in table 4, so a lookup that ignored the table number would fail.
    vtable.Append(new TSystemCodeVPointer(0, 104));
    vtable.Append(new TSystemCodeVPointer(4, 104));
    // One past the end: table 0 has 105 entries, numbered 0 to 104. Appending such a reference is
    // accepted, and the error comes when it is resolved.
    vtable.Append(new TSystemCodeVPointer(0, 105));
    // The argument of Resolve is the position in this vtable, in order of Append, not the index in
    // the system table.
    EXPECT_EQ(vtable.Resolve(0)->name, "GlobalGet");
    EXPECT_EQ(vtable.Resolve(1)->name, "CanvasWriteGlobaFmt");
    EXPECT_ANY_THROW(vtable.Resolve(2));
}

TEST(SystemTables, GiveEveryMethodItsSignature) {
    EnsureSystemTables();
    struct TSig {
        const char* name;
        const char* signature;
    };
    // A sample of the shapes a signature can take: no parameters, no result, AnyType, a
    // by-reference parameter at the start or at the end, and the longest list, with ten
    // parameters.
    const TSig sigs[] = {
        {"SysProva", "->Numeric"},
        {"PrintHandle", "Numeric->NoType"},
        {"Str", "AnyType->String"},
        {"StrReplace", "String&,String,Numeric,Numeric->NoType"},
        {"RectSetSize", "Rect&,Point->NoType"},
        {"RegionPortNext", "Numeric,IndexId,IndexId->IndexId"},
        {"WriteOnFile", "String,AnyType,Numeric->NoType"},
        {"CanvasWriteRTF", "Rect,String,Numeric,Numeric,Numeric&->Rect"},
        {"CanvasWriteBarcode",
         "Point,Numeric,String,Numeric,Numeric,Numeric,Numeric,Numeric,Numeric,Numeric->Rect"},
    };
    for (const TSig& s : sigs) {
        // Looks the method up by name in table 0. That is enough here, since another test compares
        // the signatures of the two tables for methods held by both.
        const TSystemCode* code = FindBuiltin(0, s.name);
        ASSERT_NE(code, nullptr) << s.name;
        EXPECT_EQ(Signature(*code), s.signature) << s.name;
    }
}

// Both tables hold separate objects with the same name, signature and handler, in list order.
TEST(SystemTables, FollowTheMethodListInBothTables) {
    EnsureSystemTables();
    int32_t count = 0;
    // Sets count to the length of the list, which the loop below then relies on.
    const TSysMethodEntry* methods = SystemMethodList(count);
    int32_t node = 0;
    int32_t port = 0;
    for (int32_t i = 0; i < count; ++i) {
        const TSysMethodEntry& m = methods[i];
        // The index moves on just when the entry belongs to the table, because the untaken branch
        // is not evaluated. After a port-only method, node therefore still points at the next
        // entry of table 0 while port has moved.
        const TSystemCode* inNode = m.tables != SYS_PORT_ONLY ? SystemCodeTables[0].At(node++) : nullptr;
        const TSystemCode* inPort = m.tables != SYS_NODE_ONLY ? SystemCodeTables[4].At(port++) : nullptr;
        for (const TSystemCode* code : {inNode, inPort}) {
            if (!code)
                continue;
            EXPECT_EQ(code->name, m.name);
            // Comparing handlers catches an entry that has the right name but would run another
            // method's code.
            EXPECT_EQ(code->handler, m.handler) << m.name;
            EXPECT_FALSE(code->variableParameterNumber);
        }
        if (inNode && inPort) {
            // The name, handler and signature agree, yet the objects must differ: each table has
            // its own.
            EXPECT_NE(inNode, inPort) << m.name;
            EXPECT_EQ(Signature(*inNode), Signature(*inPort)) << m.name;
        }
    }
    EXPECT_EQ(node, 105);
    EXPECT_EQ(port, 107);
}

TEST(SystemTables, AreBuiltOnlyOnce) {
    EnsureSystemTables();
    // Remembers the object itself, since a rebuild that emptied and refilled the tables would
    // leave the same counts.
    const TSystemCode* first = SystemCodeTables[0].At(0);
    BuildSystemTables();
    BuildSystemTablesOnce();
    // Creating a further class table must leave the shared system tables as they are, just like
    // the two repeated build calls above.
    TNodeClassTable another;
    EXPECT_EQ(SystemCodeTables[0].Count(), 105);
    EXPECT_EQ(SystemCodeTables[4].Count(), 107);
    EXPECT_EQ(SystemCodeTables[0].At(0), first);
}
