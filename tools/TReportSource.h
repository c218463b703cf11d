// TReportSource: a report in its text form, parsed but not yet resolved (tools/README.md).
//
// Contract:
// - Plain data owned by value: names stay names (TSrcRef) until TReportBuilder resolves them against the
//   class model, so the parser needs nothing of the product and the dumper can produce the same shape
//   from a loaded file.
// - Optional items carry a `has...` flag; an absent item takes the default that TReportImplied computes,
//   and the dumper leaves out exactly the items that equal it.
// - Every item remembers its source line (0 for items made by the dumper) for error messages.
// - `note` fields are set by the dumper only, for what a file holds but the text cannot say (an index
//   that the tables' own numbering would not give); the printer writes them as comments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The tag pair every language object carries.
struct TSrcTag {
    int32_t first = -1;
    int32_t second = -1;
    bool IsDefault() const { return first == -1 && second == -1; }
    bool operator==(const TSrcTag&) const = default;
};

// A thing named by its name or by a raw number (#N).
struct TSrcRef {
    bool isRaw = false;
    std::string name;
    int32_t raw = 0;

    static TSrcRef Name(std::string n) { return TSrcRef{false, std::move(n), 0}; }
    static TSrcRef Raw(int32_t n) { return TSrcRef{true, {}, n}; }
    bool operator==(const TSrcRef&) const = default;
};

// A value, or a value handle when `defined` is false (an undefined handle). Kinds as BasicType numbers.
struct TSrcValue {
    bool defined = true;
    int32_t kind = 0;      // 0 empty, 1 String, 2 Numeric, 3 Point, 4 Rect, 5 Flag, 6 IndexId
    std::string text;      // String
    bool nullText = false; // String: the null string
    double number = 0;     // Numeric
    int32_t coord[4] = {}; // Point: 0..1, Rect: 0..3
    uint32_t flag = 0;     // Flag
    int32_t id = -1;       // IndexId
};

enum class TSrcVarClass { Base, Valued, Variable, Parameter, Return, NOfParm, Constant, Imported };

// One entry of an imported variable's bindings: CLASS:VAR or a raw stack position.
struct TSrcBind {
    bool isRaw = true;
    int32_t position = 0;
    TSrcRef parentClass;
    TSrcRef variable;
};

struct TSrcVar {
    int line = 0;
    TSrcVarClass cls = TSrcVarClass::Variable;
    std::string name;
    TSrcTag tag;
    int32_t type = 0;
    bool rawType = false; // the type given as a number: the default value's kind is not checked
    int32_t storage = 0;
    int32_t visibility = 2;
    int32_t passing = 0;
    bool hasDefault = false; // var, const: `= VALUE`
    TSrcValue value;
    std::vector<TSrcBind> binds;
    std::string note;
};

enum class TSrcShape {
    None,     // no operands
    LocalVar, // PushLocal
    ClassVar, // PushObject
    RawIndex, // PushVar
    Value,    // PushImmediate
    Count,    // Pop
    Offset,   // Jump, JZero, JNotZero (and anything else below TINearControlTransfer)
    User,     // UserCall
    PortUser, // PortUserCall
    Sys,      // SystemCall
    PortSys,  // PortSystemCall
    Far,      // FarControlTransfer
};

struct TSrcInstr {
    int line = 0;
    int opcode = -1;       // index into TReportOpcodes
    TSrcRef var;           // LocalVar, ClassVar
    int32_t number = 0;    // RawIndex, Count, Far (function index), Offset when raw
    bool hasLabel = false; // Offset: jump to `label` instead of the raw offset `number`
    std::string label;
    TSrcValue value;      // Value
    TSrcRef port;         // PortUser, PortSys
    TSrcRef func;         // User, PortUser, Sys, PortSys
    bool hasArgs = false; // the argument count k (always given for Far)
    int32_t args = 0;
    bool hasName = false; // a stored text other than the class's own
    bool nullName = false;
    std::string name;
    TSrcTag tag;
};

struct TSrcLabel {
    std::string name;
    int32_t position = 0; // the instruction it stands before
    int line = 0;
};

struct TSrcMethod {
    int line = 0;
    std::string name;
    TSrcTag tag;
    int32_t level = 0;
    int32_t extra1 = -1;
    int32_t extra2 = 2;
    std::vector<TSrcVar> locals; // in table order, the result variable included
    bool hasFirstIndex = false;
    int32_t firstIndex = 0;
    std::vector<TSrcInstr> code;
    std::vector<TSrcLabel> labels;
    std::string note; // on the locals' slot count
};

struct TSrcVEntry {
    int line = 0;
    std::string name;
    bool hasTarget = false; // `-> METHOD` or `-> #link`; else the first method of this name
    TSrcRef target;
    TSrcTag tag;
};

// A system-table entry: a built-in name, or a raw (table, index). Its line is that of the `sys`
// statement, or of the first instruction that names it when the table is implied; entries compare
// without it.
struct TSrcSysEntry {
    bool isRaw = false;
    std::string name;
    int32_t table = 0;
    int32_t index = 0;
    int line = 0;
    bool operator==(const TSrcSysEntry& o) const {
        return isRaw == o.isRaw && name == o.name && table == o.table && index == o.index;
    }
};

// What class and port have in common: methods and their two tables.
struct TSrcCodeOwner {
    std::vector<TSrcMethod> methods;
    bool hasVTable = false;
    std::vector<TSrcVEntry> vtable;
    bool hasSysTable = false;
    std::vector<TSrcSysEntry> sysTable;
};

struct TSrcPort : TSrcCodeOwner {
    int line = 0;
    std::string name;
    TSrcTag tag;
    TSrcRef defaultClass = TSrcRef::Raw(-1);
    int allowLine = 0;
    std::vector<TSrcRef> allowed;
    int32_t extra[3] = {2, 0, -1};
};

struct TSrcClass : TSrcCodeOwner {
    int line = 0;
    std::string name;
    TSrcTag tag;
    int32_t kind = 0;
    int32_t further = 0;
    int parentsLine = 0;
    std::vector<TSrcRef> parents;
    std::vector<TSrcVar> variables;
    std::string note; // on the variables' slot count
    std::vector<TSrcPort> ports;
};

// A node slot given in the source: by variable name or by #slot.
struct TSrcSlot {
    int line = 0;
    TSrcRef variable;
    TSrcValue value;
};

struct TSrcNode {
    int line = 0;
    TSrcRef nodeClass;
    bool hasPort = false; // children only
    TSrcRef port;
    bool hasId = false;
    int32_t id = 0;
    bool hasParentSlot = false;
    int32_t parentSlot = -1;
    bool hasIndexInParent = false;
    int32_t indexInParent = -1;
    uint8_t flags = 0; // bit 1: disposed
    bool hasSlotCount = false;
    int32_t slotCount = 0;
    std::vector<TSrcSlot> slots;
    bool hasPasses = false;
    std::vector<int32_t> passes;
    std::vector<TSrcNode> children;
};

struct TSrcAttachment {
    int line = 0;
    std::string name;
    enum Source { FromFile, Inline } source = FromFile;
    std::string path; // FromFile: the file (default: the name), relative to the source's folder
    bool hasPath = false;
    std::string bytes; // Inline, and FromFile once read
};

struct TReportSource {
    std::string sourceName; // for messages
    std::string baseDir;    // where attachment files are found ("" = current directory)
    std::vector<TSrcAttachment> attachments;
    std::vector<TSrcVar> globals;
    std::string globalsNote; // on the globals' slot count
    std::vector<TSrcClass> classes;
    bool hasTop = false;
    int topLine = 0;
    TSrcRef top;
    bool hasRoot = false;
    TSrcNode root;
};
