// The system-method tables: sizes, positions (part of the file format), signatures, single build.
#include <gtest/gtest.h>

#include <string>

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
    const int32_t n = code.locals.ParamCount();
    // The builder stores the parameters last first.
    for (int32_t k = n - 1; k >= 0; --k) {
        const TVarParameter* p = code.locals.Param(k);
        if (!params.empty())
            params += ",";
        params += BasicTypeName(p->type);
        if (p->passingMode == PassingMode::ByReference)
            params += "&";
    }
    const auto* ret = dynamic_cast<const TVarReturn*>(code.locals.At(0));
    return params + "->" + (ret ? BasicTypeName(ret->type) : "missing");
}

} // namespace

TEST(SystemTables, HaveTheirStoredSizesAndLeaveTheOtherTablesEmpty) {
    EnsureSystemTables();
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
    for (const TPlace& p : places)
        EXPECT_EQ(NameAt(p.table, p.index), p.name) << "table " << p.table << " index " << p.index;
}

TEST(SystemTables, ResolveReportReferencesByTableAndIndex) {
    EnsureSystemTables();
    TSystemVTable vtable;
    vtable.Append(new TSystemCodeVPointer(0, 104));
    vtable.Append(new TSystemCodeVPointer(4, 104));
    vtable.Append(new TSystemCodeVPointer(0, 105));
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
        const TSystemCode* code = FindBuiltin(0, s.name);
        ASSERT_NE(code, nullptr) << s.name;
        EXPECT_EQ(Signature(*code), s.signature) << s.name;
    }
}

// Both tables hold separate objects with the same name, signature and handler, in list order.
TEST(SystemTables, FollowTheMethodListInBothTables) {
    EnsureSystemTables();
    int32_t count = 0;
    const TSysMethodEntry* methods = SystemMethodList(count);
    int32_t node = 0;
    int32_t port = 0;
    for (int32_t i = 0; i < count; ++i) {
        const TSysMethodEntry& m = methods[i];
        const TSystemCode* inNode = m.tables != SYS_PORT_ONLY ? SystemCodeTables[0].At(node++) : nullptr;
        const TSystemCode* inPort = m.tables != SYS_NODE_ONLY ? SystemCodeTables[4].At(port++) : nullptr;
        for (const TSystemCode* code : {inNode, inPort}) {
            if (!code)
                continue;
            EXPECT_EQ(code->name, m.name);
            EXPECT_EQ(code->handler, m.handler) << m.name;
            EXPECT_FALSE(code->variableParameterNumber);
        }
        if (inNode && inPort) {
            EXPECT_NE(inNode, inPort) << m.name;
            EXPECT_EQ(Signature(*inNode), Signature(*inPort)) << m.name;
        }
    }
    EXPECT_EQ(node, 105);
    EXPECT_EQ(port, 107);
}

TEST(SystemTables, AreBuiltOnlyOnce) {
    EnsureSystemTables();
    const TSystemCode* first = SystemCodeTables[0].At(0);
    BuildSystemTables();
    BuildSystemTablesOnce();
    TNodeClassTable another;
    EXPECT_EQ(SystemCodeTables[0].Count(), 105);
    EXPECT_EQ(SystemCodeTables[4].Count(), 107);
    EXPECT_EQ(SystemCodeTables[0].At(0), first);
}
