// TReportBuilder: turns a parsed report (TReportSource) into the program's own objects: the class table
// with its classes, ports, variables, methods and instructions, the attachments, and the node tree as
// the records the writer stores.
//
// Contract:
// - Build resolves every name against the report itself and built-in names against the process's own
//   system-method tables (it installs and runs the engine's table builder first). Absent items take
//   the defaults of tools/TReportImplied.h and tools/README.md.
// - Faults throw TExReportSource with the source line: an unknown name, a value of the wrong kind, a
//   built-in that does not exist for node or port code, an attachment file that cannot be read.
// - Numbers given raw (#N) are taken as they are, so a test can make a damaged file on purpose; names
//   are always checked.
// - The result owns everything; nothing refers back into the source.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qdl/TValue.h"
#include "tools/TReportSource.h"

class TNodeClassTable;
class TVarValued;

// One node as its record stores it, with its children in list order.
struct TBuiltNode {
    int32_t indexInParent = -1;
    int32_t parentSlot = -1;
    int32_t classIndex = -1;
    int32_t port = -1; // in the parent's child entry
    uint8_t flags = 0; // in the parent's child entry
    std::vector<TValueHandle> slots;
    int32_t uniqueId = 0;
    std::vector<int32_t> passes;
    std::vector<TBuiltNode> children;
};

struct TBuiltAttachment {
    std::string name;
    std::string bytes;
};

struct TBuiltReport {
    TBuiltReport();
    ~TBuiltReport();
    TBuiltReport(TBuiltReport&&) noexcept;
    TBuiltReport& operator=(TBuiltReport&&) noexcept;

    std::unique_ptr<TNodeClassTable> classes;
    std::vector<TBuiltAttachment> attachments;
    bool hasRoot = false;
    TBuiltNode root;
};

class TReportBuilder {
public:
    static TBuiltReport Build(const TReportSource& source);
};

// The program's value of a source value, and back. A handle without value is `defined == false`.
TValue ToProgramValue(const TSrcValue& v);
TValueHandle ToProgramHandle(const TSrcValue& v);
TSrcValue ToSourceValue(const TValue& v);
TSrcValue ToSourceValue(const TValueHandle& h);
// Whether two handles would be stored as the same bytes.
bool SameStoredHandle(const TValueHandle& a, const TValueHandle& b);

// The slot a node record holds for a class variable when the source gives none: a copy of the default
// value for variables that initialise from one, nothing for the others (imported variables are bound
// when the node is read; parameters and plain valued variables have no default).
TValueHandle ImpliedSlot(const TVarValued& variable);

// Makes sure the process's system-method tables are filled (the engine's builder) and returns the
// index of the built-in `name` in table `table`, or -1.
int32_t FindBuiltin(int32_t table, const std::string& name);
