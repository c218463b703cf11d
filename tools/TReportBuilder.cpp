/*
 * Turns a parsed report source into the program's own class table, attachments and node tree,
 * resolving names to the numbers the file stores. The free functions at the top convert values
 * both ways and look up built-in methods; Builder does the rest in one run. Classes keep their
 * source order, so an index into the source is also an index into the table being built. Shapes
 * come before code, and bindings are queued until the variables they name have stack positions. A
 * reference given as a raw number mostly skips the name lookup and its checks, and faults are
 * thrown with their source line.
 */
#include "tools/TReportBuilder.h"

#include <string>

#include "core/TMemoryStream.h"
#include "core/TRttisClass.h"
#include "core/TStr.h"
#include "engine/SystemTables.h"
#include "platform/RegularFile.h"
#include "qdl/QdlInstructions.h"
#include "qdl/RegisterQdlClasses.h"
#include "qdl/TCode.h"
#include "qdl/TNodeClass.h"
#include "qdl/TNodeClassTable.h"
#include "qdl/TPort.h"
#include "qdl/TSystemCode.h"
#include "qdl/TVarBase.h"
#include "qdl/TVarTable.h"
#include "tools/TExReportSource.h"
#include "tools/TReportImplied.h"
#include "tools/TReportOpcodes.h"
#include "tools/TReportParser.h"
#include "tools/TVarNameIndex.h"

// These are defaulted here, where TNodeClassTable is a complete type: the report owns its table
// through a smart pointer, which needs the full class to delete it.
TBuiltReport::TBuiltReport() = default;
TBuiltReport::~TBuiltReport() = default;
TBuiltReport::TBuiltReport(TBuiltReport&&) noexcept = default;
TBuiltReport& TBuiltReport::operator=(TBuiltReport&&) noexcept = default;

// ---- values --------------------------------------------------------------------------------------------

TValue ToProgramValue(const TSrcValue& v) {
    // A kind outside 1 to 6 leaves the value as it was constructed, which is also how kind 0, the
    // fallback of ToSourceValue, comes back.
    TValue out;
    switch (v.kind) {
    case 1:
        // A null text and an empty one are different values here, so the flag decides before the
        // text is looked at.
        out.SetString(v.nullText ? TStr() : TStr(v.text.c_str()));
        break;
    case 2:
        out.SetNumeric(v.number);
        break;
    case 3:
        out.SetPoint(TVector(v.coord[0], v.coord[1]));
        break;
    case 4:
        out.SetRect(TRect(v.coord[0], v.coord[1], v.coord[2], v.coord[3]));
        break;
    case 5:
        out.SetFlag(TFlag(v.flag));
        break;
    case 6:
        out.SetId(TId(v.id));
        break;
    default:
        break;
    }
    return out;
}

TValueHandle ToProgramHandle(const TSrcValue& v) {
    // An undefined source value becomes an empty handle, which is not the same as a handle that
    // holds a value of kind 0.
    if (!v.defined)
        return TValueHandle();
    return TValueHandle(ToProgramValue(v));
}

TSrcValue ToSourceValue(const TValue& v) {
    TSrcValue out;
    // The kind is the BasicType number itself, and ToProgramValue switches on the same field, so
    // the enum's numbers and the cases 1 to 6 there must stay in step.
    out.kind = static_cast<int32_t>(v.Kind());
    switch (v.Kind()) {
    case BasicType::String:
        out.nullText = v.AsString().IsNull();
        out.text = v.AsText();
        break;
    case BasicType::Numeric:
        out.number = v.AsNumeric();
        break;
    case BasicType::Point:
        out.coord[0] = v.AsPoint().x;
        out.coord[1] = v.AsPoint().y;
        break;
    case BasicType::Rect:
        out.coord[0] = v.AsRect().p1.x;
        out.coord[1] = v.AsRect().p1.y;
        out.coord[2] = v.AsRect().p2.x;
        out.coord[3] = v.AsRect().p2.y;
        break;
    case BasicType::Flag:
        out.flag = v.AsFlag().bits;
        break;
    case BasicType::IndexId:
        out.id = v.AsId().index;
        break;
    default:
        // A kind without a source form is set back to 0, so that no number is passed on without
        // its value.
        out.kind = 0;
        break;
    }
    return out;
}

TSrcValue ToSourceValue(const TValueHandle& h) {
    // Only a handle that owns a value has something to show. Any other mode, or an owned handle
    // without a value, becomes an undefined source value, the counterpart of the empty handle made
    // by ToProgramHandle.
    if (h.GetMode() != TValueHandle::Owned || !h.Value()) {
        TSrcValue out;
        out.defined = false;
        return out;
    }
    return ToSourceValue(*h.Value());
}

bool SameStoredHandle(const TValueHandle& a, const TValueHandle& b) {
    // Both handles are saved to memory and the bytes compared, so equality means that a file could
    // not tell them apart; state that Save does not write has no influence.
    TMemoryOStream sa, sb;
    a.Save(sa);
    b.Save(sb);
    return sa.Bytes() == sb.Bytes();
}

int32_t FindBuiltin(int32_t table, const std::string& name) {
    // The tables are prepared here as well as in Builder::Run, because this function can be called
    // without a build having started.
    InstallSystemTableBuilder();
    BuildSystemTablesOnce();
    if (table < 0 || table >= SystemCodeTableCount)
        return -1;
    const TSystemCodeTable& t = SystemCodeTables[table];
    // The position found is the index stored in a system table entry. If two built-ins shared a
    // name, the first would win.
    for (int32_t i = 0; i < t.Count(); ++i)
        if (name == t.At(i)->Name())
            return i;
    return -1;
}

namespace {

std::string KindName(int32_t k) {
    // A number that ReportTypeName does not know still gives a readable message, such as "type
    // 42".
    return ReportTypeName(k) ? ReportTypeName(k) : "type " + std::to_string(k);
}

// What keeps a text from being stored (a TStr holds no byte 0 and at most MaxStoredLength bytes), or null.
const char* TextFault(const std::string& s) {
    // A std::string can carry a byte 0, but the TStr objects are made from c_str() and would
    // silently end there, so the text is refused instead of being cut.
    if (s.find('\0') != std::string::npos)
        return " cannot hold the byte 0";
    if (s.size() > static_cast<size_t>(TStr::MaxStoredLength))
        return " is longer than the 32767 bytes a stored text can hold";
    return nullptr;
}

// Two-pass construction: first every class with its variables (so bindings and node slots can name
// variables of any class), then code and tables.
class Builder {
public:
    explicit Builder(const TReportSource& src) : src_(src) {}

    // The order of the steps matters. All classes are appended first, then all shapes are built,
    // then the class bindings are resolved, because class 0 may bind to a variable of class 1.
    // Method code follows, since it names variables, ports and tables, and it queues new bindings
    // that the second ResolveBinds settles. Nodes come last because they read the finished
    // variable tables.
    TBuiltReport Run() {
        // Registration must precede BuildInstr, which finds instruction classes by name in the
        // registry, and the system tables must exist before built-in methods are looked up.
        RegisterQdlClasses();
        InstallSystemTableBuilder();
        BuildSystemTablesOnce();
        TBuiltReport out;
        out.classes = std::make_unique<TNodeClassTable>();
        // A plain pointer for the other methods to use; the report owns the table, and moving the
        // report does not move the table itself.
        table_ = out.classes.get();

        // Appending in source order is what lets ClassIndex return a position in src_.classes and
        // ClassAt use it on the table.
        for (const TSrcClass& k : src_.classes) {
            auto* c = new TNodeClass();
            table_->Append(c);
            c->name = Text(k.name, k.line, "a class name").c_str();
            c->tag = Tag(k.tag);
            c->kind = k.kind;
            c->further = k.further;
        }
        for (size_t i = 0; i < src_.classes.size(); ++i)
            BuildClassShape(src_.classes[i], *table_->At(static_cast<int32_t>(i)));
        ResolveBinds();
        for (size_t i = 0; i < src_.classes.size(); ++i)
            BuildClassCode(src_.classes[i], *table_->At(static_cast<int32_t>(i)));
        ResolveBinds(); // the methods' imported variables, now that every class has its variables

        for (const TSrcVar& v : src_.globals)
            table_->globals.Append(BuildVar(v, nullptr));
        table_->globals.AssignIndexes();

        // A top class given in the source wins, then the class of the root node. With neither, -1
        // is stored.
        if (src_.hasTop)
            table_->topClass =
                src_.top.isRaw ? src_.top.raw : ClassIndex(src_.top, src_.topLine, "the top class");
        else
            table_->topClass =
                src_.hasRoot ? ClassIndex(src_.root.nodeClass, src_.root.line, "the root's class") : -1;

        for (const TSrcAttachment& a : src_.attachments)
            out.attachments.push_back({Text(a.name, a.line, "an attachment name"), AttachmentBytes(a)});

        if (src_.hasRoot) {
            out.hasRoot = true;
            // The counter starts at 0 and a node without its own id takes counter + 1, so the root
            // gets id 1 by default.
            int32_t counter = 0;
            out.root = BuildNode(src_.root, nullptr, -1, counter);
        }
        return out;
    }

private:
    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw TExReportSource(src_.sourceName, line, what);
    }

    // Returns the text unchanged if it can be stored, so the check can wrap a name right where it
    // is used. Names must pass through here before they become a TStr.
    std::string Text(const std::string& s, int line, const char* what) const {
        if (const char* fault = TextFault(s))
            Fail(line, what + std::string(fault));
        return s;
    }

    static TNamedObjTag Tag(const TSrcTag& t) { return TNamedObjTag{t.first, t.second}; }

    TNodeClass& ClassAt(int32_t i) const { return *table_->At(i); }

    // A raw number is returned unchecked, so a source can store a class number that the table does
    // not have; BuildNode adds a range check because it needs the class itself. Among classes of
    // equal name, the first is taken.
    int32_t ClassIndex(const TSrcRef& r, int line, const char* what) const {
        if (r.isRaw)
            return r.raw;
        for (size_t i = 0; i < src_.classes.size(); ++i)
            if (src_.classes[i].name == r.name)
                return static_cast<int32_t>(i);
        Fail(line, std::string(what) + ": no class is named '" + r.name + "'");
    }

    // ---- variables --------------------------------------------------------------------------------------

    void CheckValueKind(const TSrcVar& v) const {
        if (!v.hasDefault)
            return;
        // A type given as a number is taken as it is, with whatever value comes with it.
        CheckKind(v.value, v.rawType ? 7 : v.type, v.line, "variable '" + v.name + "'");
    }

    void CheckKind(const TSrcValue& value, int32_t type, int line, const std::string& who) const {
        // Texts are tested for storability before the type is compared, so a text that is both
        // unstorable and of the wrong type is reported as unstorable.
        if (value.kind == 1)
            Text(value.text, line, "a text");
        if (ValueFitsType(value, type))
            return;
        Fail(line, who + " is " + KindName(type) + " but the value is a " + KindName(value.kind));
    }

    // owner: the class whose allowed parents the bindings follow (that of the method for its locals;
    // null for globals, which have no parent to bind to).
    TVarBase* BuildVar(const TSrcVar& s, const TSrcClass* owner) {
        // The name, the value and the right to have bindings are checked before anything is
        // allocated, so a fault here leaves no half-made variable behind.
        std::string name = Text(s.name, s.line, "a variable name");
        CheckValueKind(s);
        if (s.cls == TSrcVarClass::Imported && !s.binds.empty() && !owner)
            Fail(s.line, "only class and method variables can be bound to a parent");
        // v and valued point to the same object under two types. For a Base variable valued stays
        // null, which is how the storage and visibility settings below are skipped for it.
        TVarBase* v = nullptr;
        TVarValued* valued = nullptr;
        BasicType type = static_cast<BasicType>(s.type);
        switch (s.cls) {
        case TSrcVarClass::Base:
            v = new TVarBase(name.c_str());
            break;
        case TSrcVarClass::Valued:
            v = valued = new TVarValued(name.c_str());
            valued->SetType(type);
            break;
        case TSrcVarClass::Variable: {
            auto* x = new TVarVariable(name.c_str());
            x->SetType(type);
            // Without a default in the source, the object keeps the value it was constructed with.
            if (s.hasDefault)
                x->SetValue(ToProgramValue(s.value));
            v = valued = x;
            break;
        }
        case TSrcVarClass::Parameter:
            v = valued = new TVarParameter(name.c_str(), type, static_cast<PassingMode>(s.passing));
            break;
        case TSrcVarClass::Return: {
            // This class, like NOfParm and Constant below, takes no name in its constructor, so
            // the name is set on the object afterwards.
            auto* x = new TVarReturn(type);
            x->name = name.c_str();
            x->passingMode = static_cast<PassingMode>(s.passing);
            v = valued = x;
            break;
        }
        case TSrcVarClass::NOfParm: {
            auto* x = new TVarNOfParm();
            x->name = name.c_str();
            x->SetType(type);
            x->passingMode = static_cast<PassingMode>(s.passing);
            v = valued = x;
            break;
        }
        case TSrcVarClass::Constant: {
            auto* x = new TVarConstant();
            x->name = name.c_str();
            x->SetType(type);
            if (s.hasDefault)
                x->SetValue(ToProgramValue(s.value));
            v = valued = x;
            break;
        }
        case TSrcVarClass::Imported: {
            auto* x = new TVarImported(name.c_str());
            x->SetType(type);
            v = valued = x;
            break;
        }
        }
        v->tag = Tag(s.tag);
        if (valued) {
            // Set directly: SetStorage of a constant would force CONSTANT, and a test may want otherwise.
            valued->storage = static_cast<StorageType>(s.storage);
            valued->visibility = static_cast<Visibility>(s.visibility);
        }
        // The bindings cannot be resolved yet, since the parent class may come later in the source
        // and have no stack positions. The source variable is kept by address, which holds because
        // src_ does not change during the build.
        if (s.cls == TSrcVarClass::Imported && !s.binds.empty())
            pendingBinds_.push_back({static_cast<TVarImported*>(v), &s, owner});
        return v;
    }

    // Owns nothing: var belongs with the table it is appended to, while src and owner point into
    // the source report.
    struct PendingBind {
        TVarImported* var;
        const TSrcVar* src;
        const TSrcClass* owner;
    };

    // Resolves the bindings gathered since the last call, then forgets them.
    void ResolveBinds() {
        // Swapping empties the queue before the work starts, so the second call in Run sees only
        // what the methods queued. A variable handled twice would get its bindings appended twice.
        std::vector<PendingBind> pending;
        pending.swap(pendingBinds_);
        for (const PendingBind& p : pending) {
            const TNodeClass& cls = ClassAt(ClassIndexOf(*p.owner));
            // Binding k belongs to allowed parent k, and one position is pushed per turn, so the
            // order of the variable's bindings follows the order of the class's parents.
            for (size_t k = 0; k < p.src->binds.size(); ++k) {
                const TSrcBind& b = p.src->binds[k];
                // A raw binding is stored as a position without naming a parent class, so there is
                // nothing to compare with the allowed parents.
                if (b.isRaw) {
                    p.var->bindings.push_back(b.position);
                    continue;
                }
                int32_t parent = ClassIndex(b.parentClass, p.src->line, "a binding");
                // For a class with the parents A and B, the first binding must name A and the
                // second B; swapping them fails, and so does a third, because k = 2 is past the
                // end of the parents.
                if (k >= cls.allowedParents.size() || cls.allowedParents[k] != parent)
                    Fail(p.src->line, "binding " + std::to_string(k + 1) + " names class '" +
                                          ClassAt(parent).name.c_str() + "', which is not parent " +
                                          std::to_string(k + 1) + " of class '" + cls.name.c_str() + "'");
                p.var->bindings.push_back(SlotOf(ClassAt(parent), b.variable, p.src->line));
            }
        }
    }

    // Computed from the address, so k must be an element of src_.classes itself; a copy of a class
    // would give a meaningless number.
    int32_t ClassIndexOf(const TSrcClass& k) const { return static_cast<int32_t>(&k - src_.classes.data()); }

    // The stack position of a class variable named by ref (raw: the position itself).
    int32_t SlotOf(const TNodeClass& cls, const TSrcRef& ref, int line) const {
        if (ref.isRaw)
            return ref.raw;
        // Find gives the position in the variable table, which can differ from the stack position
        // returned below, because some variables take no stack slot.
        int32_t i = names_.Find(cls.variables, ref.name.c_str());
        TVarValued* v = i >= 0 ? cls.variables.ValuedAt(i) : nullptr;
        if (i < 0)
            Fail(line, std::string("class '") + cls.name.c_str() + "' has no variable '" + ref.name + "'");
        if (!v || !v->TakesIndex())
            Fail(line, std::string("variable '") + ref.name + "' of class '" + cls.name.c_str() +
                           "' has no stack slot");
        return v->index;
    }

    // ---- classes
    // --------------------------------------------------------------------------------------------

    void BuildClassShape(const TSrcClass& k, TNodeClass& c) {
        // The order is kept because bindings and a node's parent slot both refer to a parent by
        // its position in this list.
        for (const TSrcRef& r : k.parents)
            c.allowedParents.push_back(ClassIndex(r, k.parentsLine, "a parent"));
        for (const TSrcVar& v : k.variables)
            c.variables.Append(BuildVar(v, &k));
        // Runs once all the class's variables are in, since SlotOf and BuildNode later read the
        // indexes it gives out.
        c.variables.AssignIndexes();
        for (const TSrcPort& p : k.ports) {
            auto* port = new TPort(Text(p.name, p.line, "a port name").c_str());
            // The port is in the list before its class references are resolved, so a lookup that
            // throws does not leave it without a holder.
            c.ports.Append(port);
            port->tag = Tag(p.tag);
            port->defaultClass = ClassIndex(p.defaultClass, p.line, "the default class");
            for (const TSrcRef& r : p.allowed)
                port->allowedClasses.push_back(ClassIndex(r, p.allowLine, "an allowed class"));
            for (int i = 0; i < 3; ++i)
                port->extra[i] = p.extra[i];
        }
    }

    void BuildClassCode(const TSrcClass& k, TNodeClass& c) {
        // Works out the system tables for this class and its ports from the source; each is used
        // only where the source does not spell one out.
        TImpliedSysTables implied = ImpliedSysTables(k);
        // Tables first: the code names their entries.
        for (size_t i = 0; i < k.ports.size(); ++i) {
            TPort& port = *c.ports.At(static_cast<int32_t>(i));
            // An explicit table replaces the implied one completely; the two are not merged.
            BuildSysTable(k.ports[i].hasSysTable ? k.ports[i].sysTable : implied.portTables[i],
                          kPortSystemTable, port.systemVTable);
            BuildVTable(k.ports[i], port.vtable);
        }
        BuildSysTable(k.hasSysTable ? k.sysTable : implied.classTable, kNodeSystemTable, c.systemVTable);
        BuildVTable(k, c.vtable);
        // Keeps the source form of each system table beside the built one, so SysEntry can turn a
        // name into a position. With two ports, entries 0 and 1 are theirs and entry 2 is the
        // class's. It is refilled for each class and must be ready before the first BuildMethod.
        sysNames_.clear();
        sysNames_.resize(k.ports.size() + 1);
        for (size_t i = 0; i < k.ports.size(); ++i)
            sysNames_[i] = k.ports[i].hasSysTable ? k.ports[i].sysTable : implied.portTables[i];
        sysNames_.back() = k.hasSysTable ? k.sysTable : implied.classTable;

        // Methods are appended in source order, so the method numbers that BuildVTable linked
        // above are their positions in codes.
        for (size_t i = 0; i < k.ports.size(); ++i)
            for (const TSrcMethod& m : k.ports[i].methods)
                c.ports.At(static_cast<int32_t>(i))->codes.Append(BuildMethod(m, k, c));
        for (const TSrcMethod& m : k.methods)
            c.codes.Append(BuildMethod(m, k, c));
    }

    void BuildSysTable(const std::vector<TSrcSysEntry>& entries, int32_t table, TSystemVTable& out) {
        for (const TSrcSysEntry& e : entries) {
            // A raw entry brings its own table number and index and is stored unchecked, so it may
            // point into a different table from the one this owner normally uses.
            if (e.isRaw) {
                out.Append(new TSystemCodeVPointer(e.table, e.index));
                continue;
            }
            int32_t i = FindBuiltin(table, e.name);
            if (i < 0)
                Fail(e.line, "'" + e.name + "' is no built-in method of " +
                                 (table == kNodeSystemTable ? "node" : "port") + " code");
            out.Append(new TSystemCodeVPointer(table, i));
        }
    }

    static int32_t MethodIndex(const TSrcCodeOwner& o, const std::string& name) {
        for (size_t i = 0; i < o.methods.size(); ++i)
            if (o.methods[i].name == name)
                return static_cast<int32_t>(i);
        // No match is reported as -1 rather than thrown, since UserEntry only treats it as an
        // unknown parameter count, while BuildVTable turns it into an error.
        return -1;
    }

    void BuildVTable(const TSrcCodeOwner& o, TVTable& out) {
        // Without a written table, entry i has the name of method i and links to it, so entry
        // numbers and method numbers are the same.
        if (!o.hasVTable) {
            for (size_t i = 0; i < o.methods.size(); ++i)
                out.Append(new TVPointer(Text(o.methods[i].name, o.methods[i].line, "a method name").c_str(),
                                         static_cast<int32_t>(i)));
            return;
        }
        for (const TSrcVEntry& e : o.vtable) {
            int32_t link;
            if (e.hasTarget && e.target.isRaw) {
                link = e.target.raw;
            } else {
                // An entry without a target links the method of its own name. With the methods
                // Open and Paint, the entry "Draw -> Paint" links 1, a plain "Open" links 0, and a
                // plain "Draw" is an error.
                const std::string& target = e.hasTarget ? e.target.name : e.name;
                link = MethodIndex(o, target);
                if (link < 0)
                    Fail(e.line,
                         "no method is named '" + target + "' (link an entry to nothing with -> #-1)");
            }
            auto* p = new TVPointer(Text(e.name, e.line, "an entry name").c_str(), link);
            p->tag = Tag(e.tag);
            out.Append(p);
        }
    }

    // ---- methods
    // --------------------------------------------------------------------------------------------

    TCode* BuildMethod(const TSrcMethod& m, const TSrcClass& k, TNodeClass& c) {
        // Held by a smart pointer until the end, because a bad local or instruction throws halfway
        // through and the code must then be freed.
        auto code = std::make_unique<TCode>(Text(m.name, m.line, "a method name").c_str());
        code->tag = Tag(m.tag);
        code->level = m.level;
        code->extra1 = m.extra1;
        code->extra2 = m.extra2;
        // Starts from an empty table, so that the locals and their order are exactly those of the
        // source.
        code->locals.Clear();
        // A method's imported variables are bound at every call, through the parent slot of the node
        // it runs on, like the class's own: their bindings follow the allowed parents of class k.
        for (const TSrcVar& v : m.locals)
            code->locals.Append(BuildVar(v, &k));
        // The first index goes in before AssignIndexes, so that the numbering can take it into
        // account.
        code->locals.firstIndex = m.hasFirstIndex ? m.firstIndex : ImpliedFirstIndex(m.locals);
        code->locals.AssignIndexes();
        // Each source instruction makes exactly one built instruction. Label positions and jump
        // offsets count on that, so nothing may be inserted or dropped here.
        for (size_t pc = 0; pc < m.code.size(); ++pc)
            code->instructions.Append(BuildInstr(m.code[pc], static_cast<int32_t>(pc), m, *code, k, c));
        return code.release();
    }

    // Gives the position in the variable table, unlike SlotOf, which gives the stack position: the
    // push instructions built here store the former.
    int32_t VarPosition(const TVarTable& t, const TSrcRef& r, int line, const char* where) const {
        if (r.isRaw)
            return r.raw;
        int32_t i = names_.Find(t, r.name.c_str());
        if (i < 0)
            Fail(line, std::string(where) + " has no variable '" + r.name + "'");
        // A Base variable is found by name but has no value to push. A raw index skips this test.
        if (!t.ValuedAt(i))
            Fail(line, "variable '" + r.name + "' holds no value and cannot be pushed");
        return i;
    }

    // Entry f of a user-method table named by ref, and the default argument count: the parameters of the
    // method it links.
    int32_t UserEntry(const TSrcCodeOwner& o, const TSrcRef& r, int line, int32_t& params,
                      const std::string& owner) const {
        // Declared outside the expression below because table is a reference: it must still have
        // something to refer to when the source has no table of its own.
        std::vector<TSrcVEntry> implied;
        const std::vector<TSrcVEntry>& table = o.hasVTable ? o.vtable : (implied = ImpliedVTable(o));
        int32_t f = -1;
        if (r.isRaw) {
            f = r.raw;
        } else {
            for (size_t i = 0; i < table.size() && f < 0; ++i)
                if (table[i].name == r.name)
                    f = static_cast<int32_t>(i);
            if (f < 0)
                Fail(line, owner + " has no user method '" + r.name + "'");
        }
        // -1 means that the parameter count is unknown. The call is then accepted only if the
        // source states its argument count.
        params = -1;
        if (f >= 0 && f < static_cast<int32_t>(table.size())) {
            // Follows the same linking rules as BuildVTable. With the entries "A -> #1" and "B", a
            // call to A has f = 0 but link = 1, so the parameters of method 1 are counted, not
            // those of method 0.
            int32_t link =
                !o.hasVTable ? f
                : table[f].hasTarget
                    ? (table[f].target.isRaw ? table[f].target.raw : MethodIndex(o, table[f].target.name))
                    : MethodIndex(o, table[f].name);
            if (link >= 0 && link < static_cast<int32_t>(o.methods.size()))
                params = SourceParamCount(o.methods[link]);
        }
        return f;
    }

    int32_t SysEntry(size_t owner, int32_t table, const TSrcRef& r, int line, int32_t& params,
                     const std::string& who) const {
        // The owner is a port number, or the number of ports for the class itself, matching how
        // BuildClassCode fills sysNames_.
        const std::vector<TSrcSysEntry>& names = sysNames_[owner];
        int32_t f = -1;
        if (r.isRaw) {
            f = r.raw;
        } else {
            // Raw entries have no name to compare, so a call can reach them only by #N.
            for (size_t i = 0; i < names.size() && f < 0; ++i)
                if (!names[i].isRaw && names[i].name == r.name)
                    f = static_cast<int32_t>(i);
            if (f < 0)
                Fail(line, "built-in '" + r.name + "' is not in the system table of " + who);
        }
        params = -1;
        if (f >= 0 && f < static_cast<int32_t>(names.size())) {
            const TSrcSysEntry& e = names[f];
            // A raw entry is looked up in the table it names, a named entry in the table of its
            // owner. The parameter count is then read from the built-in's own locals.
            int32_t t = e.isRaw ? e.table : table;
            int32_t i = e.isRaw ? e.index : FindBuiltin(table, e.name);
            if (t >= 0 && t < SystemCodeTableCount && SystemCodeTables[t].At(i))
                params = SystemCodeTables[t].At(i)->locals.ParamCount();
        }
        return f;
    }

    TInstruction* BuildInstr(const TSrcInstr& s, int32_t pc, const TSrcMethod& m, TCode& code,
                             const TSrcClass& k, TNodeClass& c) {
        // The opcode is a position in the list of all opcodes. Its row gives the class to create
        // and the shape, which tells which fields of the source instruction are used.
        const TReportOpcode& op = TReportOpcodes::All()[s.opcode];
        const TRttisClass* entry = TRttisRegistry::Default().FindByName(op.className);
        TRttisObject* made = entry ? entry->New() : nullptr;
        auto* in = dynamic_cast<TInstruction*>(made);
        // Covers both a class that is not registered and one that is no instruction. The object is
        // deleted by hand because Fail throws before the guard exists.
        if (!in) {
            delete made;
            Fail(s.line, std::string("the program cannot make an instruction of class ") + op.className);
        }
        // Owns the instruction from here to the release at the end, since most of the lookups
        // below can throw.
        std::unique_ptr<TInstruction> guard(in);
        // An instruction without a name in the source keeps the one it was constructed with; a
        // name marked null is stored as a null text, not an empty one.
        if (s.hasName)
            in->name = s.nullName ? TStr() : TStr(Text(s.name, s.line, "an instruction text").c_str());
        in->tag = Tag(s.tag);
        // A count written in the source wins, even if it differs from the callee's. Otherwise a
        // callee with 3 parameters gives 3, and an unknown count is an error rather than a guess.
        auto args = [&](int32_t params, const std::string& callee) {
            if (s.hasArgs)
                return s.args;
            if (params < 0)
                Fail(s.line, "give the argument count of " + callee + ": its parameters are not known");
            return params;
        };
        // The casts below are not checked at run time, so an opcode's shape must fit its class: a
        // new row that gives the LocalVar shape, for example, needs a class derived from
        // TIPushVar.
        switch (op.shape) {
        case TSrcShape::None:
            break;
        case TSrcShape::LocalVar:
            static_cast<TIPushVar*>(in)->variableIndex =
                VarPosition(code.locals, s.var, s.line, ("method '" + m.name + "'").c_str());
            break;
        case TSrcShape::ClassVar:
            static_cast<TIPushVar*>(in)->variableIndex =
                VarPosition(c.variables, s.var, s.line, ("class '" + k.name + "'").c_str());
            break;
        case TSrcShape::RawIndex:
            static_cast<TIPushVar*>(in)->variableIndex = s.number;
            break;
        case TSrcShape::Value:
            CheckKind(s.value, 7, s.line, "the constant");
            // An undefined constant is stored as an empty handle.
            static_cast<TIPushImmediate*>(in)->constant = ToProgramHandle(s.value);
            break;
        case TSrcShape::Count:
            static_cast<TIPop*>(in)->count = s.number;
            break;
        case TSrcShape::Offset: {
            int32_t offset = s.number;
            // Offsets count from the instruction after the jump. A jump at 4 to a label at 7
            // stores 7 - 4 - 1 = 2, and a jump at 5 back to 2 stores -4. The subtraction is
            // unsigned so that it wraps instead of overflowing.
            if (s.hasLabel) {
                for (const TSrcLabel& l : m.labels)
                    if (l.name == s.label)
                        offset = static_cast<int32_t>(static_cast<uint32_t>(l.position) -
                                                      static_cast<uint32_t>(pc) - 1u);
            }
            static_cast<TINearControlTransfer*>(in)->offset = offset;
            break;
        }
        case TSrcShape::User: {
            auto* call = static_cast<TIFarControlTransfer*>(in);
            int32_t params;
            call->functionIndex = UserEntry(k, s.func, s.line, params, "class '" + k.name + "'");
            call->argumentCount = args(params, "this call");
            break;
        }
        case TSrcShape::PortUser: {
            auto* call = static_cast<TIPortUserCall*>(in);
            int32_t p = PortIndex(k, s.port, s.line);
            call->portIndex = p;
            // Only a raw number can get here with a port out of range. Such a port has no table to
            // search, so the method must be given by #N and the argument count must be written
            // out.
            if (p < 0 || p >= static_cast<int32_t>(k.ports.size())) {
                call->functionIndex = s.func.isRaw ? s.func.raw : -1;
                if (!s.func.isRaw)
                    Fail(s.line, "name the method of a port that does not exist by #N");
                call->argumentCount = args(-1, "this call");
            } else {
                int32_t params;
                call->functionIndex =
                    UserEntry(k.ports[p], s.func, s.line, params, "port '" + k.ports[p].name + "'");
                call->argumentCount = args(params, "this call");
            }
            break;
        }
        case TSrcShape::Sys: {
            auto* call = static_cast<TIFarControlTransfer*>(in);
            int32_t params;
            // The number of ports selects the last entry of sysNames_, the class's own table.
            call->functionIndex =
                SysEntry(k.ports.size(), kNodeSystemTable, s.func, s.line, params, "class '" + k.name + "'");
            call->argumentCount = args(params, "this call");
            break;
        }
        case TSrcShape::PortSys: {
            auto* call = static_cast<TIPortSystemCall*>(in);
            int32_t p = PortIndex(k, s.port, s.line);
            call->portIndex = p;
            // The same rule as for user methods of a port: without the port there is no system
            // table, so both the number and the argument count must come from the source.
            if (p < 0 || p >= static_cast<int32_t>(k.ports.size())) {
                if (!s.func.isRaw)
                    Fail(s.line, "name the built-in of a port that does not exist by #N");
                call->functionIndex = s.func.raw;
                call->argumentCount = args(-1, "this call");
            } else {
                int32_t params;
                call->functionIndex =
                    SysEntry(p, kPortSystemTable, s.func, s.line, params, "port '" + k.ports[p].name + "'");
                call->argumentCount = args(params, "this call");
            }
            break;
        }
        case TSrcShape::Far: {
            auto* call = static_cast<TIFarControlTransfer*>(in);
            // Both numbers are copied from the source as they stand, with no lookup and no default
            // for the arguments.
            call->functionIndex = s.number;
            call->argumentCount = s.args;
            break;
        }
        }
        return guard.release();
    }

    int32_t PortIndex(const TSrcClass& k, const TSrcRef& r, int line) const {
        // May be out of range; the two port calls test for that before they use it on the ports.
        if (r.isRaw)
            return r.raw;
        int32_t p = FindSourcePort(k, r);
        if (p < 0)
            Fail(line, "class '" + k.name + "' has no port '" + r.name + "'");
        return p;
    }

    // ---- nodes and attachments
    // -------------------------------------------------------------------------------

    TBuiltNode BuildNode(const TSrcNode& s, const TBuiltNode* parent, int32_t position, int32_t& counter) {
        // Builds a node and then its children, depth first. A child needs the class of its parent
        // to resolve its port and parent slot, so the parent's class index is set before the
        // recursion.
        TBuiltNode n;
        n.classIndex = ClassIndex(s.nodeClass, s.line, "the node's class");
        // A raw class number has not been checked yet, and the variables and ports of the class
        // are needed below.
        if (n.classIndex < 0 || n.classIndex >= table_->Count())
            Fail(s.line, "class #" + std::to_string(n.classIndex) + " does not exist");
        const TNodeClass& cls = ClassAt(n.classIndex);
        // The counter also advances for a node with its own id, so that id does not shift the
        // others: three nodes where only the second says 50 get 1, 50 and 3.
        n.uniqueId = s.hasId ? s.id : counter + 1;
        ++counter;
        // By default this is the place among the parent's children, counted from 0, or -1 for the
        // root, as Run passes it.
        n.indexInParent = s.hasIndexInParent ? s.indexInParent : position;
        n.flags = s.flags;
        if (parent) {
            const TNodeClass& pc = ClassAt(parent->classIndex);
            if (s.port.isRaw) {
                n.port = s.port.raw;
            } else {
                // The port is looked up in the parent's class, since it is the parent's port that
                // the child hangs on.
                n.port = pc.ports.IndexOf(s.port.name.c_str());
                if (n.port < 0)
                    Fail(s.line,
                         std::string("class '") + pc.name.c_str() + "' has no port '" + s.port.name + "'");
            }
            // The first allowed parent with the parent's class gives the slot: with the allowed
            // parents 2 and 5, a parent of class 5 gives slot 1. A slot written in the source
            // wins, and then the class need not list the parent at all.
            int32_t slot = -1;
            for (size_t i = 0; i < cls.allowedParents.size() && slot < 0; ++i)
                if (cls.allowedParents[i] == parent->classIndex)
                    slot = static_cast<int32_t>(i);
            if (s.hasParentSlot)
                slot = s.parentSlot;
            else if (slot < 0)
                Fail(s.line, std::string("class '") + cls.name.c_str() + "' does not list '" +
                                 pc.name.c_str() + "' among its parents");
            n.parentSlot = slot;
        } else {
            n.parentSlot = s.hasParentSlot ? s.parentSlot : -1;
        }

        // The source may give more or fewer slots than the class needs, so the count used here is
        // the one the tests below go by.
        int32_t count = s.hasSlotCount ? s.slotCount : cls.variables.slotCount;
        n.slots.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < cls.variables.Count(); ++i) {
            TVarValued* v = cls.variables.ValuedAt(i);
            // Variables whose position does not fit the node's slot count are left out. With a
            // count of 2, a variable at index 3 gets no slot, and nothing is written past the end.
            if (v && v->TakesIndex() && v->index >= 0 && v->index < count)
                n.slots[v->index] = ImpliedSlot(*v);
        }
        // Written after the implied values, so a value in the source replaces the default. If a
        // slot is named twice, the later value stays.
        for (const TSrcSlot& sl : s.slots) {
            int32_t slot = SlotOf(cls, sl.variable, sl.line);
            if (slot < 0 || slot >= count)
                Fail(sl.line, "slot " + std::to_string(slot) + " is outside the node's " +
                                  std::to_string(count) + " slots");
            if (!sl.variable.isRaw) {
                // SlotOf has already found this name and made sure that it holds a value, so
                // neither the position nor the pointer can be missing here.
                const TVarValued* v =
                    cls.variables.ValuedAt(names_.Find(cls.variables, sl.variable.name.c_str()));
                // Reading a child binds its imported variables to the parent: a value stored for one
                // would never be seen (name the slot by #N to store one anyway).
                if (parent && dynamic_cast<const TVarImported*>(v))
                    Fail(sl.line,
                         "variable '" + sl.variable.name + "' is bound to the parent when the node is read");
                CheckKind(sl.value, static_cast<int32_t>(v->type), sl.line,
                          "variable '" + sl.variable.name + "'");
            } else {
                CheckKind(sl.value, 7, sl.line, "the slot");
            }
            n.slots[slot] = ToProgramHandle(sl.value);
        }
        // Without passes in the source, each port of the node's class gets one counter set to -1.
        n.passes = s.hasPasses ? s.passes : std::vector<int32_t>(static_cast<size_t>(cls.ports.Count()), -1);
        // All children share the counter by reference, so default ids follow tree order: the root
        // is 1, its first child 2, that child's own child 3 and the root's second child 4. The
        // address of n is needed only during these calls.
        for (size_t i = 0; i < s.children.size(); ++i)
            n.children.push_back(BuildNode(s.children[i], &n, static_cast<int32_t>(i), counter));
        return n;
    }

    std::string AttachmentBytes(const TSrcAttachment& a) const {
        if (a.source == TSrcAttachment::Inline)
            return a.bytes;
        std::string path = a.path;
        // Only a relative path is joined to the base folder: "reports" and "logo.png" give
        // "reports/logo.png", while "/tmp/logo.png" stays as it is.
        if (!src_.baseDir.empty() && !path.empty() && path[0] != '/')
            path = src_.baseDir + "/" + path;
        std::string bytes;
        if (ReadRegularFile(path.c_str(), bytes) != 0)
            Fail(a.line, "cannot read the attachment file '" + path + "'");
        // The writer passes an attachment's size as an int32_t, so a larger file would not keep
        // its true length.
        if (bytes.size() > 0x7FFFFFFFu)
            Fail(a.line, "the attachment file '" + path + "' is too large");
        return bytes;
    }

    // Held by reference, so the source must outlive the builder; queued bindings also point into
    // it.
    const TReportSource& src_;
    TNodeClassTable* table_ = nullptr;
    std::vector<PendingBind> pendingBinds_;
    std::vector<std::vector<TSrcSysEntry>> sysNames_; // per port, then the class's own
    // Name lookups in the tables being built, one index per table instead of a scan per name.
    mutable TVarNameIndex names_;
};

} // namespace

TValueHandle ImpliedSlot(const TVarValued& v) {
    const auto* var = dynamic_cast<const TVarVariable*>(&v);
    // Only variables that carry a default fill their slot in advance. Parameters are excluded by a
    // test of their own, because the first cast alone does not rule them out.
    if (!var || dynamic_cast<const TVarParameter*>(&v))
        return TValueHandle();
    return TValueHandle(var->defaultValue);
}

TBuiltReport TReportBuilder::Build(const TReportSource& source) {
    // A new Builder is made for each call, so no queued bindings or name indexes carry over from
    // one report to the next.
    return Builder(source).Run();
}
