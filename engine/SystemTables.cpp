/*
 * Turns the method list, expanded from the .def file at compile time, into the run-time tables for
 * node and port code. InstallSystemTableBuilder only registers BuildSystemTables; the building
 * happens when that is called. Its completion flag is set last, after both tables are full.
 */
#include "engine/SystemTables.h"

#include <cstring>
#include <memory>

#include "engine/SysHandlers.h"
#include "qdl/TEnum.h"
#include "qdl/TVarBase.h"
#include "qdl/TVarTable.h"

namespace {

const TSysMethodEntry kMethods[] = {
#define SYS_METHOD(Handler, Name, Tables, Result, Params) {&Handler, Name, Tables, Result, Params},
#include "engine/SystemMethods.def"
};

BasicType KindOfLetter(char letter) {
    switch (letter) {
    case 'S':
        return BasicType::String;
    case 'N':
        return BasicType::Numeric;
    case 'P':
        return BasicType::Point;
    case 'R':
        return BasicType::Rect;
    case 'F':
        return BasicType::Flag;
    case 'I':
        return BasicType::IndexId;
    case 'A':
        return BasicType::AnyType;
    default:
        return BasicType::NoType;
    }
}

TSystemCode* MakeSystemCode(const TSysMethodEntry& m) {
    // The unique_ptr owns the method until release, so an exception while the parameters are added
    // does not leak it.
    auto code = std::make_unique<TSystemCode>(m.name, m.handler);
    // The cast relies on a new TSystemCode already holding its return variable as local 0; for '-'
    // its type is left as constructed.
    if (m.result != '-')
        static_cast<TVarValued*>(code->locals.At(0))->SetType(KindOfLetter(m.result));
    // The parameters are appended from the last to the first: walk the letters backwards, each '&'
    // belonging to the letter before it.
    for (const char* p = m.params + std::strlen(m.params); p > m.params;) {
        // For "SN&" the first round reads '&', steps back to N and appends it by reference; the
        // second appends S by value.
        PassingMode mode = PassingMode::ByValue;
        if (*--p == '&' && p > m.params) {
            mode = PassingMode::ByReference;
            --p;
        }
        code->locals.Append(new TVarParameter("", KindOfLetter(*p), mode));
    }
    return code.release();
}

} // namespace

const TSysMethodEntry* SystemMethodList(int32_t& count) {
    count = static_cast<int32_t>(sizeof(kMethods) / sizeof(kMethods[0]));
    return kMethods;
}

void BuildSystemTables() {
    if (SystemTablesBuilt)
        return;
    TSystemCodeTable& node = SystemCodeTables[kNodeSystemTable];
    TSystemCodeTable& port = SystemCodeTables[kPortSystemTable];
    try {
        for (const TSysMethodEntry& m : kMethods) {
            if (m.tables != SYS_PORT_ONLY)
                node.Append(MakeSystemCode(m));
            if (m.tables != SYS_NODE_ONLY)
                port.Append(MakeSystemCode(m));
        }
    } catch (...) {
        node.Clear();
        port.Clear();
        throw;
    }
    SystemTablesBuilt = true;
}

void InstallSystemTableBuilder() {
    SetSystemTableBuilder(&BuildSystemTables);
}
