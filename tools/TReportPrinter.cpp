/*
 * Writes a parsed report back as text that the grammar can read. Small helpers turn single items
 * into strings, and the block functions (Method, CodeOwner, Port, Class, Node) pass whole lines
 * with a depth to one Out object that collects the text. Items equal to their default are left
 * out, so the defaults tested here must agree with those the parser assumes. Numbers without a
 * keyword are written as plain numbers instead of being dropped.
 */
#include "tools/TReportPrinter.h"

#include <charconv>
#include <cstring>
#include <set>

#include "core/TVector.h"
#include "tools/TReportOpcodes.h"
#include "tools/TReportParser.h"

namespace {

constexpr uint64_t kCanonicalNaN = 0x7ff8000000000000ull;

std::string Int(int64_t v) {
    return std::to_string(v);
}

std::string Hex(uint64_t v) {
    // Sixteen digits are the most a 64-bit value needs, so the buffer cannot overflow.
    char buf[24];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, 16);
    return "0x" + std::string(buf, p);
}

std::string Number(double x) {
    // True only for a NaN. Its bits are shown unless they are the canonical ones, so a payload
    // survives: bits ending in 1 give nan(0x7ff8000000000001).
    if (x != x) {
        uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        return bits == kCanonicalNaN ? "nan" : "nan(" + Hex(bits) + ")";
    }
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 stays "0.1". Infinities come out as "inf" and "-inf", both of which the grammar
    // accepts.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, p);
}

std::string Coord(int32_t c) {
    return c == BadValue ? "bad" : Int(c);
}

std::string Type(int32_t t) {
    // Types without a name fall back to their number, which the grammar reads as a raw type.
    return ReportTypeName(t) ? ReportTypeName(t) : Int(t);
}

// A dumper's note goes after the statement as a comment, which the parser and the normalised form skip.
std::string Note(const std::string& note) {
    return note.empty() ? "" : "  ; " + note;
}

std::string Ref(const TSrcRef& r) {
    // A raw reference has a bare '#', whereas a name that looks like "#3" is quoted by Name, so
    // the two cannot be confused.
    return r.isRaw ? "#" + Int(r.raw) : TReportPrinter::Name(r.name);
}

std::string Tag(const TSrcTag& t) {
    return t.IsDefault() ? "" : " tag " + Int(t.first) + " " + Int(t.second);
}

class Out {
public:
    // Indents by two blanks per level, for readers only; the lexer ignores it.
    void Line(int depth, const std::string& text) { text_ += std::string(2 * depth, ' ') + text + "\n"; }
    std::string text_;
};

// The inverse of VarClassOf in the grammar; a new class needs an entry in both.
const char* VarKeyword(TSrcVarClass c) {
    switch (c) {
    case TSrcVarClass::Base:
        return "base";
    case TSrcVarClass::Valued:
        return "valued";
    case TSrcVarClass::Variable:
        return "var";
    case TSrcVarClass::Parameter:
        return "param";
    case TSrcVarClass::Return:
        return "result";
    case TSrcVarClass::NOfParm:
        return "nparm";
    case TSrcVarClass::Constant:
        return "const";
    case TSrcVarClass::Imported:
        return "import";
    }
    return "var";
}

// Parts are added in the order ParseVar expects: name, type, value, attributes, with bindings last
// because they take the rest of the line. The note follows them as a comment.
std::string Var(const TSrcVar& v) {
    std::string s = VarKeyword(v.cls);
    int32_t defaultType = 0;
    bool nameOptional = false;
    if (v.cls == TSrcVarClass::Return) {
        nameOptional = v.name == "RETURN.VALUE";
    } else if (v.cls == TSrcVarClass::NOfParm) {
        nameOptional = v.name == "NPARM.VALUE";
        defaultType = 2;
    }
    if (!nameOptional) {
        bool optionalSlot = v.cls == TSrcVarClass::Return || v.cls == TSrcVarClass::NOfParm;
        // A result named "tag" must be quoted, or the parser would take the word as the start of a
        // tag attribute.
        s += " " + (optionalSlot && IsReportAttributeWord(v.name) ? QuoteReportString(v.name)
                                                                  : TReportPrinter::Name(v.name));
    }
    // The type is printed unless it is the keyword's own default (NoType; Numeric for nparm).
    if (v.rawType)
        s += " : " + Int(v.type);
    else if (v.type != defaultType)
        s += " : " + Type(v.type);
    if (v.hasDefault)
        s += " = " + TReportPrinter::Value(v.value);
    int32_t defaultStorage = v.cls == TSrcVarClass::Constant ? 2 : 0;
    if (v.storage != defaultStorage) {
        static const char* const kStorage[] = {"variable", "field", "constant"};
        // Storage 1 prints " field", while an unnamed 7 prints " storage 7"; the range test also
        // protects the array access.
        s += v.storage >= 0 && v.storage < 3 ? std::string(" ") + kStorage[v.storage]
                                             : " storage " + Int(v.storage);
    }
    // Local (2) is the default and is left out.
    if (v.visibility != 2) {
        static const char* const kVisibility[] = {"export", "transfer", "local"};
        s += v.visibility >= 0 && v.visibility < 3 ? std::string(" ") + kVisibility[v.visibility]
                                                   : " visibility " + Int(v.visibility);
    }
    if (v.passing != 0)
        s += v.passing == 1 ? " byref" : " passing " + Int(v.passing);
    s += Tag(v.tag);
    if (v.cls == TSrcVarClass::Imported && !v.binds.empty()) {
        s += " bind";
        for (const TSrcBind& b : v.binds)
            s += " " + (b.isRaw ? Int(b.position) : Ref(b.parentClass) + ":" + Ref(b.variable));
    }
    return s + Note(v.note);
}

std::string Instr(const TSrcInstr& in, const TSrcMethod& m) {
    // The opcode is used as an index into the table unchecked, so it must come from that table.
    const TReportOpcode& op = TReportOpcodes::All()[in.opcode];
    std::string s = op.opcode;
    // The argument count is optional for calls, and a given 0 still prints because hasArgs
    // decides, not the number.
    auto args = [&]() { return in.hasArgs ? " " + Int(in.args) : std::string(); };
    switch (op.shape) {
    case TSrcShape::None:
        break;
    case TSrcShape::LocalVar:
    case TSrcShape::ClassVar:
        s += " " + Ref(in.var);
        break;
    case TSrcShape::RawIndex:
    case TSrcShape::Count:
        s += " " + Int(in.number);
        break;
    case TSrcShape::Value:
        s += " " + TReportPrinter::Value(in.value);
        break;
    case TSrcShape::Offset:
        if (in.hasLabel)
            s += " " + in.label;
        else
            s += in.number >= 0 ? " +" + Int(in.number) : " " + Int(in.number);
        break;
    case TSrcShape::User:
    case TSrcShape::Sys:
        s += " " + Ref(in.func) + args();
        break;
    case TSrcShape::PortUser:
    case TSrcShape::PortSys:
        s += " " + Ref(in.port) + " " + Ref(in.func) + args();
        break;
    case TSrcShape::Far:
        s += " " + Int(in.number) + " " + Int(in.args);
        break;
    }
    if (in.hasName)
        s += in.nullName ? " name null" : " name " + QuoteReportString(in.name);
    return s + Tag(in.tag);
}

void Method(Out& o, int d, const TSrcMethod& m) {
    std::string h = "method " + TReportPrinter::Name(m.name);
    if (m.level != 0)
        h += " level " + Int(m.level);
    if (m.extra1 != -1 || m.extra2 != 2)
        h += " extra " + Int(m.extra1) + " " + Int(m.extra2);
    o.Line(d, h + Tag(m.tag) + Note(m.note));
    // A method without a leading result is marked "noresult", since silence stands for a plain
    // result. A result that differs from the plain one is printed like the other locals.
    size_t first = 0;
    const TSrcVar* r = m.locals.empty() ? nullptr : &m.locals[0];
    if (!r || r->cls != TSrcVarClass::Return)
        o.Line(d + 1, "noresult");
    else if (r->name == "RETURN.VALUE" && r->type == 0 && r->storage == 0 && r->visibility == 2 &&
             r->passing == 0 && r->tag.IsDefault())
        first = 1; // the implied result
    for (size_t i = first; i < m.locals.size(); ++i)
        o.Line(d + 1, Var(m.locals[i]));
    if (m.hasFirstIndex)
        o.Line(d + 1, "firstindex " + Int(m.firstIndex));
    // Labels alone also need the "code" heading, as they are printed beneath it.
    if (!m.code.empty() || !m.labels.empty())
        o.Line(d + 1, "code");
    // Runs one step past the last instruction so that a label at the very end of the code is
    // printed too.
    for (size_t pc = 0; pc <= m.code.size(); ++pc) {
        for (const TSrcLabel& l : m.labels)
            if (l.position == static_cast<int32_t>(pc))
                o.Line(d + 1, l.name + ":");
        if (pc < m.code.size())
            o.Line(d + 2, Instr(m.code[pc], m));
    }
    o.Line(d, "end");
}

void CodeOwner(Out& o, int d, const TSrcCodeOwner& k) {
    for (const TSrcMethod& m : k.methods)
        Method(o, d, m);
    // The flag is tested, not the size: an explicit empty table prints as "vtable" and "end",
    // whereas an absent one stands for the implied table. The system table below follows the same
    // rule.
    if (k.hasVTable) {
        o.Line(d, "vtable");
        for (const TSrcVEntry& e : k.vtable)
            o.Line(d + 1,
                   TReportPrinter::Name(e.name) + (e.hasTarget ? " -> " + Ref(e.target) : "") + Tag(e.tag));
        o.Line(d, "end");
    }
    if (k.hasSysTable) {
        std::string s = "sys";
        // Raw entries are written as a pair, so table 1 and index 4 give "1:4".
        for (const TSrcSysEntry& e : k.sysTable)
            s += " " + (e.isRaw ? Int(e.table) + ":" + Int(e.index) : TReportPrinter::Name(e.name));
        o.Line(d, s);
    }
}

void Port(Out& o, int d, const TSrcPort& p) {
    std::string h = "port " + TReportPrinter::Name(p.name);
    // A raw default class of -1 means none and is left out.
    if (!(p.defaultClass.isRaw && p.defaultClass.raw == -1))
        h += " default " + Ref(p.defaultClass);
    if (p.extra[0] != 2 || p.extra[1] != 0 || p.extra[2] != -1)
        h += " extra " + Int(p.extra[0]) + " " + Int(p.extra[1]) + " " + Int(p.extra[2]);
    o.Line(d, h + Tag(p.tag));
    if (!p.allowed.empty()) {
        std::string s = "allow";
        for (const TSrcRef& r : p.allowed)
            s += " " + Ref(r);
        o.Line(d + 1, s);
    }
    CodeOwner(o, d + 1, p);
    o.Line(d, "end");
}

void Class(Out& o, const TSrcClass& k) {
    std::string h = "class " + TReportPrinter::Name(k.name);
    if (k.kind != 0)
        h += " kind " + Int(k.kind);
    if (k.further != 0)
        h += " further " + Int(k.further);
    o.Line(0, h + Tag(k.tag) + Note(k.note));
    if (!k.parents.empty()) {
        std::string s = "parents";
        for (const TSrcRef& r : k.parents)
            s += " " + Ref(r);
        o.Line(1, s);
    }
    for (const TSrcVar& v : k.variables)
        o.Line(1, Var(v));
    for (const TSrcPort& p : k.ports)
        Port(o, 1, p);
    CodeOwner(o, 1, k);
    o.Line(0, "end");
}

// Prints a node and, by recursion, its children one level deeper, each closed by its own "end".
// Only the root lacks the "in" clause, as it sits in no port.
void Node(Out& o, int d, const TSrcNode& n, bool isRoot) {
    std::string h = "node " + Ref(n.nodeClass);
    if (!isRoot)
        h += " in " + Ref(n.port);
    // Ids, parent slots and positions depend on their flags, so a given value of 0 or -1 is still
    // written.
    if (n.hasId)
        h += " id " + Int(n.id);
    if (n.hasParentSlot)
        h += " parentslot " + Int(n.parentSlot);
    if (n.hasIndexInParent)
        h += " indexinparent " + Int(n.indexInParent);
    // Just the exact value 2 has a keyword; 3, for instance, prints as "flags 3".
    if (n.flags == 2)
        h += " disposed";
    else if (n.flags != 0)
        h += " flags " + Int(n.flags);
    o.Line(d, h);
    if (n.hasSlotCount)
        o.Line(d + 1, "slots " + Int(n.slotCount));
    for (const TSrcSlot& s : n.slots)
        o.Line(d + 1, Ref(s.variable) + " = " + TReportPrinter::Value(s.value));
    if (n.hasPasses) {
        std::string s = "passes";
        for (int32_t p : n.passes)
            s += " " + Int(p);
        o.Line(d + 1, s);
    }
    for (const TSrcNode& c : n.children)
        Node(o, d + 1, c, false);
    o.Line(d, "end");
}

} // namespace

std::string TReportPrinter::Name(const std::string& name) {
    // "end" closes blocks at the start of a line and "none" stands for class -1; every other keyword
    // is recognised only where a name cannot stand.
    static const std::set<std::string> reserved = {"end", "none"};
    // Quoting is the fallback for anything the lexer would not read as one name, such as an empty
    // name or one with a blank.
    return IsReportIdentifier(name) && !reserved.count(name) ? name : QuoteReportString(name);
}

std::string TReportPrinter::Value(const TSrcValue& v) {
    // Tested before the kind, because an undefined value prints the same whatever its kind. The
    // case numbers below are the kinds that TReportGrammar::Value assigns.
    if (!v.defined)
        return "undefined";
    switch (v.kind) {
    case 0:
        return "empty";
    case 1:
        return v.nullText ? "null" : QuoteReportString(v.text);
    case 2:
        return Number(v.number);
    case 3:
        return "Point(" + Coord(v.coord[0]) + ", " + Coord(v.coord[1]) + ")";
    case 4:
        return "Rect(" + Coord(v.coord[0]) + ", " + Coord(v.coord[1]) + ", " + Coord(v.coord[2]) + ", " +
               Coord(v.coord[3]) + ")";
    case 5:
        return "Flag(" + Hex(v.flag) + ")";
    case 6:
        return "Id(" + Int(v.id) + ")";
    }
    return "empty";
}

std::string TReportPrinter::Print(const TReportSource& r) {
    Out o;
    for (const TSrcAttachment& a : r.attachments) {
        std::string s = "attach " + QuoteReportString(a.name);
        // Inline attachments carry their bytes in the text; for the others the path is written
        // only where it differs from the name.
        if (a.source == TSrcAttachment::Inline)
            s += " data " + QuoteReportString(a.bytes);
        else if (a.hasPath && a.path != a.name)
            s += " from " + QuoteReportString(a.path);
        o.Line(0, s);
    }
    // A note alone is enough to print the block, so it is not lost when there are no globals.
    if (!r.globals.empty() || !r.globalsNote.empty()) {
        o.Line(0, "globals" + Note(r.globalsNote));
        for (const TSrcVar& v : r.globals)
            o.Line(1, Var(v));
        o.Line(0, "end");
    }
    for (const TSrcClass& k : r.classes)
        Class(o, k);
    if (r.hasTop)
        o.Line(0, "top " + (r.top.isRaw && r.top.raw == -1 ? std::string("none") : Ref(r.top)));
    if (r.hasRoot)
        Node(o, 0, r.root, true);
    return o.text_;
}
