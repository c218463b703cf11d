/*
 * Builds the opcode table from the instruction list, which is included once with macros that turn
 * each entry into a row of kRaw. Build then derives the opcode text and, through ShapeOf and
 * DerivesFrom, the operand shape of each row. All holds the finished table, and the two find
 * functions return positions in it, which serve elsewhere as the opcode number of an instruction.
 */
#include "tools/TReportOpcodes.h"

#include <cstring>

namespace {

struct TRawOpcode {
    const char* className;
    const char* baseName;
    const char* text;
    bool isAbstract;
};

const TRawOpcode kRaw[] = {
#define QDL_ROOT(Class) {#Class, "", nullptr, true},
#define QDL_ABSTRACT(Class, Base) {#Class, #Base, nullptr, true},
#define QDL_CLASS(Class, Base, Text) {#Class, #Base, Text, false},
#include "qdl/Instructions.def"
};

// Returns null for an unknown class, including the empty base name of a root, which is how the
// walk in DerivesFrom ends.
const TRawOpcode* FindRaw(const char* className) {
    for (const TRawOpcode& r : kRaw)
        if (std::strcmp(r.className, className) == 0)
            return &r;
    return nullptr;
}

// Most derived family first: the first ancestor found decides.
TSrcShape ShapeOf(const char* className) {
    struct Family {
        const char* ancestor;
        bool exact;
        TSrcShape shape;
    };
    static const Family kFamilies[] = {
        {"TIPushImmediate", false, TSrcShape::Value},
        {"TIPushLocal", false, TSrcShape::LocalVar},
        {"TIPushObject", false, TSrcShape::ClassVar},
        {"TIPushVar", false, TSrcShape::RawIndex},
        {"TIPop", false, TSrcShape::Count},
        {"TINearControlTransfer", false, TSrcShape::Offset},
        {"TIPortUserCall", false, TSrcShape::PortUser},
        {"TIUserCall", false, TSrcShape::User},
        {"TIPortSystemCall", false, TSrcShape::PortSys},
        {"TISystemCall", false, TSrcShape::Sys},
        {"TIFarControlTransfer", false, TSrcShape::Far},
    };
    // Classes outside these families take no operands.
    for (const Family& f : kFamilies)
        if (TReportOpcodes::DerivesFrom(className, f.ancestor))
            return f.shape;
    return TSrcShape::None;
}

std::vector<TReportOpcode> Build() {
    std::vector<TReportOpcode> all;
    for (const TRawOpcode& r : kRaw) {
        // TIPush -> Push; the root TInstruction -> Instruction.
        std::string op = r.className;
        op = op.size() > 2 && op[1] == 'I' && op[2] >= 'A' && op[2] <= 'Z' ? op.substr(2) : op.substr(1);
        all.push_back({r.className, r.baseName, r.text, r.isAbstract, op, ShapeOf(r.className)});
    }
    return all;
}

} // namespace

const std::vector<TReportOpcode>& TReportOpcodes::All() {
    // Built once, on the first call. Build must not call All, directly or through DerivesFrom,
    // because that would re-enter the initialisation of this static.
    static const std::vector<TReportOpcode> all = Build();
    return all;
}

// Abstract entries are found as well, so a caller that needs a writable instruction has to test
// isAbstract.
int TReportOpcodes::Find(const std::string& opcode) {
    const auto& all = All();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].opcode == opcode)
            return static_cast<int>(i);
    return -1;
}

int TReportOpcodes::FindClass(const char* className) {
    const auto& all = All();
    for (size_t i = 0; i < all.size(); ++i)
        if (std::strcmp(all[i].className, className) == 0)
            return static_cast<int>(i);
    return -1;
}

// Works on kRaw instead of All because it runs while the table is still being built. An unknown
// className gives false.
bool TReportOpcodes::DerivesFrom(const char* className, const char* ancestor) {
    // The list is a tree; a bounded walk guards against a cycle in a mistyped list.
    const TRawOpcode* r = FindRaw(className);
    for (int depth = 0; r && depth < 64; ++depth) {
        if (std::strcmp(r->className, ancestor) == 0)
            return true;
        r = FindRaw(r->baseName);
    }
    return false;
}
