#include "engine/SystemTables.h"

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

struct TParamKind {
    BasicType kind;
    PassingMode mode;
};

TSystemCode* MakeSystemCode(const TSysMethodEntry& m) {
    auto* code = new TSystemCode(m.name, m.handler);
    try {
        if (m.result != '-')
            static_cast<TVarValued*>(code->locals.At(0))->SetType(KindOfLetter(m.result));
        // Parameters in call order, then appended from the last to the first.
        TParamKind params[16];
        int n = 0;
        for (const char* p = m.params; *p && n < 16; ++p) {
            if (*p == '&') {
                if (n > 0)
                    params[n - 1].mode = PassingMode::ByReference;
                continue;
            }
            params[n++] = {KindOfLetter(*p), PassingMode::ByValue};
        }
        for (int i = n - 1; i >= 0; --i)
            code->locals.Append(new TVarParameter("", params[i].kind, params[i].mode));
    } catch (...) {
        delete code;
        throw;
    }
    return code;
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
