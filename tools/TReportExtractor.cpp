/*
 * Turns a loaded class table, its attachments and its node tree back into the source form of a
 * report, then prints it as text. DumpQdf loads the file and hands its objects to Extract, whose
 * Extractor walks attachments, globals, classes and nodes in that order. A thing is written by
 * name when looking the name up gives the same index again, and by raw number otherwise. The has*
 * flags mark what differs from the value implied for an absent item, so the text can leave the
 * rest out. Within a class, the entry tables must be filled before the code, because calls are
 * named through them.
 */
#include "tools/TReportExtractor.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <set>

#include "core/TAttachmentList.h"
#include "engine/SystemTables.h"
#include "engine/TNodeStreamer.h"
#include "platform/AsciiCase.h"
#include "platform/RegularFile.h"
#include "qdl/QdlInstructions.h"
#include "qdl/RegisterQdlClasses.h"
#include "qdl/TCode.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClass.h"
#include "qdl/TNodeClassTable.h"
#include "qdl/TPort.h"
#include "qdl/TSystemCode.h"
#include "qdl/TVarBase.h"
#include "qdl/TVarTable.h"
#include "tools/TExReportSource.h"
#include "tools/TReportBuilder.h"
#include "tools/TReportImplied.h"
#include "tools/TReportOpcodes.h"
#include "tools/TReportParser.h"
#include "tools/TReportPrinter.h"
#include "tools/TVarNameIndex.h"

namespace {

std::string Str(const TStr& s) {
    return s.c_str();
}

TSrcTag Tag(const TNamedObjTag& t) {
    return TSrcTag{t.first, t.second};
}

// Takes a callable that gives the name at an index, so one scan serves classes and methods alike.
// The first match wins: for a later duplicate the result differs from its own index, which is how
// callers notice that a name would lead elsewhere.
template <class Table> int32_t FirstNamed(const Table& t, int32_t n, const TStr& name) {
    for (int32_t i = 0; i < n; ++i)
        if (t(i) == name)
            return i;
    return -1;
}

// Holds the state of a single run. The class table and the options are kept by reference and must
// outlive it; the node count and the used file names build up during Run, so a second run needs a
// new object.
class Extractor {
public:
    Extractor(const TNodeClassTable& classes, const TDumpOptions& options)
        : classes_(classes), options_(options) {}

    TReportSource Run(const TAttachmentList* attachments, TNode* root) {
        TReportSource r;
        if (attachments)
            for (int32_t i = 0; i < attachments->Count(); ++i)
                r.attachments.push_back(Attachment(*attachments->Entry(i), i));
        for (int32_t i = 0; i < classes_.globals.Count(); ++i)
            r.globals.push_back(Var(*classes_.globals.At(i), nullptr));
        r.globalsNote = NoteIndexes(classes_.globals, 0, r.globals);
        for (int32_t i = 0; i < classes_.Count(); ++i)
            r.classes.push_back(Class(*classes_.At(i)));
        if (root) {
            r.hasRoot = true;
            // Passed by reference through the whole recursion, so it counts nodes across all
            // branches and not per level.
            int32_t counter = 0;
            r.root = Node(*root, nullptr, 0, 0, counter);
        }
        // The implied top class is the root's class, or -1 without a root. With a root of class 3
        // and topClass 3 hasTop is false; top is filled in either case.
        int32_t impliedTop = root ? root->classIndex : -1;
        r.hasTop = classes_.topClass != impliedTop;
        r.top = classes_.topClass == -1 ? TSrcRef::Raw(-1) : ClassRef(classes_.topClass);
        return r;
    }

private:
    // ---- names -------------------------------------------------------------------------------------------

    TSrcRef ClassRef(int32_t i) const {
        // With two classes named A at 2 and 5, index 2 is written as A but 5 as #5, because the
        // name leads to 2. An index without a class stays raw too.
        const TNodeClass* c = classes_.At(i);
        if (!c || FirstNamed([&](int32_t k) { return classes_.At(k)->name; }, classes_.Count(), c->name) != i)
            return TSrcRef::Raw(i);
        return TSrcRef::Name(Str(c->name));
    }

    // A variable of a table by its list position: by name when the name finds it again.
    TSrcRef VarRef(const TVarTable& t, int32_t i) const {
        // A raw position is used when there is no variable, when it has no name or no value part,
        // or when an earlier lookup result would win over it.
        const TVarBase* v = t.At(i);
        if (!v || v->name.Length() == 0 || names_.Find(t, v->name.c_str()) != i || !t.ValuedAt(i))
            return TSrcRef::Raw(i);
        return TSrcRef::Name(Str(v->name));
    }

    // A class variable by its stack slot: by name when the builder would find the same slot.
    TSrcRef SlotRef(const TNodeClass& c, int32_t slot) const {
        // SlotVariable gives a list position, not a slot. The two can differ, since a variable
        // that takes no index has a place in the list but none on the stack.
        const int32_t i = names_.SlotVariable(c, slot);
        return i >= 0 ? TSrcRef::Name(Str(c.variables.At(i)->name)) : TSrcRef::Raw(slot);
    }

    // ---- variables ----------------------------------------------------------------------------------------

    // The tables number their variables when they are saved, so the text cannot give an index or a slot
    // count; a file that holds others gets them noted (on the variable, and returned for the table).
    static std::string NoteIndexes(const TVarTable& t, int32_t firstIndex, std::vector<TSrcVar>& vars) {
        // Repeats the numbering done on saving. From firstIndex 2 with three valued variables of
        // which the second takes no index, the numbers are 2, the class's initial index, and 3,
        // and the slot count expected is 4. vars must already hold one item per table entry in the
        // same order, as notes are placed by position.
        int32_t counter = firstIndex;
        for (int32_t i = 0; i < t.Count(); ++i) {
            const TVarValued* v = t.ValuedAt(i);
            if (!v)
                continue;
            // A variable that takes no index keeps the one it was made with.
            int32_t numbered = v->TakesIndex() ? counter++ : TVarValued().index;
            if (v->index != numbered)
                vars[static_cast<size_t>(i)].note =
                    "stored index " + std::to_string(v->index) + ", numbered " + std::to_string(numbered);
        }
        if (t.slotCount == counter)
            return "";
        return "stored slot count " + std::to_string(t.slotCount) + ", numbered " + std::to_string(counter);
    }

    // owner is the class whose allowed parents give meaning to the bindings of imported variables.
    // It is null for globals, whose bindings therefore stay plain positions.
    TSrcVar Var(const TVarBase& v, const TNodeClass* owner) const {
        TSrcVar s;
        s.name = Str(v.name);
        s.tag = Tag(v.tag);
        // Compares the exact class. A dynamic_cast would also accept derived classes and so could
        // not tell a constant from the TVarVariable it is cast to below. A class that matches none
        // of the entries is recorded as Base.
        const TRttisClass* k = &v.GetRttisClass();
        s.cls = k == &TVarImported::RttisEntry()    ? TSrcVarClass::Imported
                : k == &TVarConstant::RttisEntry()  ? TSrcVarClass::Constant
                : k == &TVarNOfParm::RttisEntry()   ? TSrcVarClass::NOfParm
                : k == &TVarReturn::RttisEntry()    ? TSrcVarClass::Return
                : k == &TVarParameter::RttisEntry() ? TSrcVarClass::Parameter
                : k == &TVarVariable::RttisEntry()  ? TSrcVarClass::Variable
                : k == &TVarValued::RttisEntry()    ? TSrcVarClass::Valued
                                                    : TSrcVarClass::Base;
        const auto* valued = dynamic_cast<const TVarValued*>(&v);
        // Without a value part there is no type, default or binding to read. Fixed numbers fill
        // storage and visibility, and the steps below, which rely on valued, are skipped.
        if (!valued) {
            s.storage = 0;
            s.visibility = 2;
            return s;
        }
        s.type = static_cast<int32_t>(valued->type);
        // A type number that has no name in the report language has to be written as a number.
        s.rawType = ReportTypeName(s.type) == nullptr;
        s.storage = static_cast<int32_t>(valued->storage);
        s.visibility = static_cast<int32_t>(valued->visibility);
        if (const auto* p = dynamic_cast<const TVarParameter*>(&v))
            s.passing = static_cast<int32_t>(p->passingMode);
        if (s.cls == TSrcVarClass::Variable || s.cls == TSrcVarClass::Constant) {
            const auto& var = static_cast<const TVarVariable&>(v);
            // A new variable given the same type shows which default the type brings by itself.
            // hasDefault is set when the stored bytes would differ from that, so a value equal to
            // the type's own default is left out of the text.
            TVarVariable fresh;
            fresh.SetType(valued->type);
            s.hasDefault =
                !SameStoredHandle(TValueHandle(var.defaultValue), TValueHandle(fresh.defaultValue));
            s.value = ToSourceValue(var.defaultValue);
            // A default of another kind than the type (a file may hold one) is written with the type
            // as a number, which the builder takes unchecked.
            s.rawType = s.rawType || (s.hasDefault && !ValueFitsType(s.value, s.type));
        }
        if (s.cls == TSrcVarClass::Imported) {
            const auto& imp = static_cast<const TVarImported&>(v);
            for (size_t k2 = 0; k2 < imp.bindings.size(); ++k2) {
                TSrcBind b;
                b.position = imp.bindings[k2];
                // Binding k2 belongs to allowedParents[k2] and holds a slot in that class:
                // bindings[1] = 4 means slot 4 of the second allowed parent. Both the class and
                // the slot must be nameable, otherwise the position alone is given. This also
                // covers bindings beyond the end of the parent list.
                if (owner && k2 < owner->allowedParents.size()) {
                    int32_t parent = owner->allowedParents[k2];
                    TSrcRef cref = ClassRef(parent);
                    if (!cref.isRaw) {
                        // ClassRef gives a name solely for a class that exists, so the result of
                        // At can be dereferenced here.
                        TSrcRef vref = SlotRef(*classes_.At(parent), b.position);
                        if (!vref.isRaw) {
                            b.isRaw = false;
                            b.parentClass = cref;
                            b.variable = vref;
                        }
                    }
                }
                s.binds.push_back(b);
            }
        }
        return s;
    }

    // ---- classes and code
    // -----------------------------------------------------------------------------------

    TSrcClass Class(const TNodeClass& c) const {
        TSrcClass k;
        k.name = Str(c.name);
        k.tag = Tag(c.tag);
        k.kind = c.kind;
        k.further = c.further;
        for (int32_t p : c.allowedParents)
            k.parents.push_back(ClassRef(p));
        for (int32_t i = 0; i < c.variables.Count(); ++i)
            k.variables.push_back(Var(*c.variables.At(i), &c));
        k.note = NoteIndexes(c.variables, 0, k.variables);
        for (int32_t i = 0; i < c.ports.Count(); ++i) {
            const TPort& p = *c.ports.At(i);
            TSrcPort sp;
            sp.name = Str(p.name);
            sp.tag = Tag(p.tag);
            sp.defaultClass = p.defaultClass == -1 ? TSrcRef::Raw(-1) : ClassRef(p.defaultClass);
            for (int32_t a : p.allowedClasses)
                sp.allowed.push_back(ClassRef(a));
            for (int k2 = 0; k2 < 3; ++k2)
                sp.extra[k2] = p.extra[k2];
            Tables(p.codes, p.vtable, p.systemVTable, kPortSystemTable, sp);
            k.ports.push_back(sp);
        }
        Tables(c.codes, c.vtable, c.systemVTable, kNodeSystemTable, k);

        // Code is converted in a second pass over the ports. An instruction may call into the
        // class or into a port further down the list, and Instr looks up the entry names in k, so
        // the tables of all of them must be complete by now.
        for (int32_t i = 0; i < c.ports.Count(); ++i)
            for (int32_t m = 0; m < c.ports.At(i)->codes.Count(); ++m)
                k.ports[i].methods.push_back(Method(*c.ports.At(i)->codes.At(m), c, k));
        for (int32_t m = 0; m < c.codes.Count(); ++m)
            k.methods.push_back(Method(*c.codes.At(m), c, k));

        // Leave out the tables that the builder would make the same from the code.
        TImpliedSysTables implied = ImpliedSysTables(k);
        // Tables has set this flag to true for each owner; it gets its real value here, once the
        // methods are in k for the implied tables to be worked out. The entries themselves stay in
        // k even when the flag ends up false.
        for (size_t i = 0; i < k.ports.size(); ++i)
            k.ports[i].hasSysTable = k.ports[i].sysTable != implied.portTables[i];
        k.hasSysTable = k.sysTable != implied.classTable;
        return k;
    }

    // Fills both entry tables of one owner, a class or a port. table selects the built-in table
    // that matches the owner's kind; entries come out in stored order, one per entry, which
    // UserRef and SysRef rely on when they index them.
    void Tables(const TCodeTable& codes, const TVTable& vt, const TSystemVTable& st, int32_t table,
                TSrcCodeOwner& o) const {
        auto methodName = [&](int32_t k) { return codes.At(k)->name; };
        // The method table counts as implied when it has one entry per method and entry i links to
        // method i, under the method's name and with tag -1, -1. One entry that departs from this
        // makes the whole table explicit.
        bool implied = vt.Count() == codes.Count();
        for (int32_t i = 0; i < vt.Count(); ++i) {
            const TVPointer& p = *vt.At(i);
            TSrcVEntry e;
            e.name = Str(p.name);
            e.tag = Tag(p.tag);
            const TCode* target = codes.At(p.link);
            // Three forms, tried in order. With methods Run at 0 and Stop at 1, an entry Stop
            // linking to 1 needs no target, an entry Halt linking to 1 gets the target Stop, and a
            // link to 7 is written as #7. A duplicate method name fails both name tests for the
            // later method.
            if (target && FirstNamed(methodName, codes.Count(), p.name) == p.link) {
                e.hasTarget = false;
            } else if (target && FirstNamed(methodName, codes.Count(), target->name) == p.link) {
                e.hasTarget = true;
                e.target = TSrcRef::Name(Str(target->name));
            } else {
                e.hasTarget = true;
                e.target = TSrcRef::Raw(p.link);
            }
            implied = implied && p.link == i && target && p.name == target->name && p.tag.first == -1 &&
                      p.tag.second == -1;
            o.vtable.push_back(e);
        }
        o.hasVTable = !implied;
        for (int32_t i = 0; i < st.Count(); ++i) {
            const TSystemCodeVPointer& p = *st.At(i);
            TSrcSysEntry e;
            e.isRaw = true;
            e.table = p.table;
            e.index = p.index;
            // Comparing with table first keeps the stored number from being used as an array
            // index. An entry into the other kind's table thus stays a raw pair of table and
            // index.
            const TSystemCode* code = p.table == table ? SystemCodeTables[table].At(p.index) : nullptr;
            if (code && FindBuiltin(table, Str(code->name)) == p.index) {
                // Starting afresh drops the raw flag and both numbers, so a named entry carries
                // nothing but its name and compares equal to an implied one.
                e = TSrcSysEntry{};
                e.name = Str(code->name);
            }
            o.sysTable.push_back(e);
        }
        o.hasSysTable = true;
    }

    // k must already hold the entry tables of the class and its ports. Locals, labels and code are
    // filled in that order, since the instructions refer to the first two.
    TSrcMethod Method(const TCode& code, const TNodeClass& c, const TSrcClass& k) const {
        TSrcMethod m;
        m.name = Str(code.name);
        m.tag = Tag(code.tag);
        m.level = code.level;
        m.extra1 = code.extra1;
        m.extra2 = code.extra2;
        for (int32_t i = 0; i < code.locals.Count(); ++i)
            m.locals.push_back(Var(*code.locals.At(i), &c)); // bound through c's parents
        // ImpliedFirstIndex works from the locals, so they are converted first. The notes then
        // count from the stored first index: if that index is unusual, it is reported by
        // hasFirstIndex and not again at each local.
        m.firstIndex = code.locals.firstIndex;
        m.hasFirstIndex = m.firstIndex != ImpliedFirstIndex(m.locals);
        m.note = NoteIndexes(code.locals, m.firstIndex, m.locals);

        const int32_t n = code.instructions.Count();
        std::vector<int64_t> targets;
        for (int32_t pc = 0; pc < n; ++pc)
            if (const auto* j = dynamic_cast<const TINearControlTransfer*>(code.instructions[pc])) {
                // Offsets count from the following instruction: at pc 4, offset 0 leads to 5 and
                // -3 to 2. The sum is 64-bit so that an extreme offset cannot overflow. Position
                // n, just past the last instruction, may carry a label; targets outside 0 to n get
                // none.
                int64_t t = int64_t(pc) + 1 + j->offset;
                if (t >= 0 && t <= n)
                    targets.push_back(t);
            }
        // unique drops neighbouring repeats, so sorting must come first. It also numbers the
        // labels in code order: targets 9, 2, 9 become L1 at 2 and L2 at 9.
        std::sort(targets.begin(), targets.end());
        targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
        for (size_t i = 0; i < targets.size(); ++i)
            m.labels.push_back({"L" + std::to_string(i + 1), static_cast<int32_t>(targets[i]), 0});
        // Forward jumps need labels of later positions, so the label list is finished before the
        // first instruction is converted.
        for (int32_t pc = 0; pc < n; ++pc)
            m.code.push_back(Instr(*code.instructions[pc], pc, n, m, code, c, k));
        return m;
    }

    static int32_t EntryByName(const std::vector<TSrcVEntry>& t, const std::string& name) {
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i].name == name)
                return static_cast<int32_t>(i);
        return -1;
    }
    static int32_t EntryByName(const std::vector<TSrcSysEntry>& t, const std::string& name) {
        // Raw entries are passed over, as they have no name by which a call could refer to them.
        for (size_t i = 0; i < t.size(); ++i)
            if (!t[i].isRaw && t[i].name == name)
                return static_cast<int32_t>(i);
        return -1;
    }

    // f of a user call: by the entry's name when that finds f again; and the parameters of its method.
    static TSrcRef UserRef(const TVTable& vt, const TCodeTable& codes, const std::vector<TSrcVEntry>& entries,
                           int32_t f, int32_t& params) {
        // -1 means that the parameter count is unknown. It stays so when f has no entry or the
        // entry links to no method; in the second case the call may still be written by the
        // entry's name, but its argument count is then spelled out.
        params = -1;
        const TVPointer* p = vt.At(f);
        if (!p)
            return TSrcRef::Raw(f);
        if (const TCode* target = codes.At(p->link))
            params = target->locals.ParamCount();
        if (p->name.Length() == 0 || EntryByName(entries, Str(p->name)) != f)
            return TSrcRef::Raw(f);
        return TSrcRef::Name(Str(p->name));
    }

    static TSrcRef SysRef(const TSystemVTable& st, const std::vector<TSrcSysEntry>& entries, int32_t f,
                          int32_t& params) {
        params = -1;
        const TSystemCodeVPointer* p = st.At(f);
        if (!p)
            return TSrcRef::Raw(f);
        // The stored table number can be anything, hence the range test before it indexes the
        // array. The parameter count is taken even when the entry turns out to have no usable
        // name.
        if (p->table >= 0 && p->table < SystemCodeTableCount)
            if (const TSystemCode* code = SystemCodeTables[p->table].At(p->index))
                params = code->locals.ParamCount();
        // entries was filled from st one for one, so an f that st accepts is valid here too.
        const TSrcSysEntry& e = entries[f];
        if (e.isRaw || EntryByName(entries, e.name) != f)
            return TSrcRef::Raw(f);
        return TSrcRef::Name(e.name);
    }

    TSrcInstr Instr(const TInstruction& in, int32_t pc, int32_t n, const TSrcMethod& m, const TCode& code,
                    const TNodeClass& c, const TSrcClass& k) const {
        TSrcInstr s;
        // The opcode is found through the class name of the instruction object. Its shape then
        // decides which static_cast is used below, so the shape in the instruction list must agree
        // with the layout of that class.
        s.opcode = TReportOpcodes::FindClass(in.GetRttisClass().Name());
        if (s.opcode < 0)
            throw TExReportSource("dump", 0,
                                  std::string("instruction class ") + in.GetRttisClass().Name() +
                                      " is not in the instruction list");
        const TReportOpcode& op = TReportOpcodes::All()[s.opcode];
        // An instruction with a standard text is expected to carry exactly that text, and one
        // without is expected to have a null name. nullName keeps a null name apart from an empty
        // one, which look the same once converted.
        bool defaultName = op.text ? !in.name.IsNull() && in.name == op.text : in.name.IsNull();
        s.hasName = !defaultName;
        s.nullName = in.name.IsNull();
        s.name = Str(in.name);
        s.tag = Tag(in.tag);
        int32_t params = -1;
        // The argument count is left out when it equals the method's parameter count: a named
        // method with 2 parameters called with 2 arguments needs none, with 3 it does. params is
        // captured by reference, so UserRef or SysRef must run before this; a raw function gets
        // its count in any case.
        auto args = [&](int32_t k2) {
            s.args = k2;
            s.hasArgs = s.func.isRaw || k2 != params;
        };
        switch (op.shape) {
        case TSrcShape::None:
            break;
        case TSrcShape::LocalVar:
            s.var = VarRef(code.locals, static_cast<const TIPushVar&>(in).variableIndex);
            break;
        case TSrcShape::ClassVar:
            s.var = VarRef(c.variables, static_cast<const TIPushVar&>(in).variableIndex);
            break;
        case TSrcShape::RawIndex:
            s.number = static_cast<const TIPushVar&>(in).variableIndex;
            break;
        case TSrcShape::Value:
            s.value = ToSourceValue(static_cast<const TIPushImmediate&>(in).constant);
            break;
        case TSrcShape::Count:
            s.number = static_cast<const TIPop&>(in).count;
            break;
        case TSrcShape::Offset: {
            s.number = static_cast<const TINearControlTransfer&>(in).offset;
            // The same sum as in Method, so a target within 0 to n finds its label. The offset
            // itself is kept in number as well, and is all there is for a target outside the code.
            int64_t t = int64_t(pc) + 1 + s.number;
            for (const TSrcLabel& l : m.labels)
                if (t >= 0 && t <= n && l.position == t) {
                    s.hasLabel = true;
                    s.label = l.name;
                }
            break;
        }
        case TSrcShape::User: {
            const auto& call = static_cast<const TIFarControlTransfer&>(in);
            s.func = UserRef(c.vtable, c.codes, k.vtable, call.functionIndex, params);
            args(call.argumentCount);
            break;
        }
        case TSrcShape::PortUser: {
            const auto& call = static_cast<const TIPortUserCall&>(in);
            const TPort* port = c.ports.At(call.portIndex);
            s.port = port && c.ports.IndexOf(port->name.c_str()) == call.portIndex
                         ? TSrcRef::Name(Str(port->name))
                         : TSrcRef::Raw(call.portIndex);
            // Functions of a port call are looked up in the port's tables, not the class's.
            // k.ports runs parallel to c.ports, so portIndex is valid there once port is non-null.
            // Without a port the function stays raw, which also forces the argument count to be
            // written.
            s.func = port ? UserRef(port->vtable, port->codes, k.ports[call.portIndex].vtable,
                                    call.functionIndex, params)
                          : TSrcRef::Raw(call.functionIndex);
            args(call.argumentCount);
            break;
        }
        case TSrcShape::Sys: {
            const auto& call = static_cast<const TIFarControlTransfer&>(in);
            s.func = SysRef(c.systemVTable, k.sysTable, call.functionIndex, params);
            args(call.argumentCount);
            break;
        }
        case TSrcShape::PortSys: {
            const auto& call = static_cast<const TIPortSystemCall&>(in);
            const TPort* port = c.ports.At(call.portIndex);
            s.port = port && c.ports.IndexOf(port->name.c_str()) == call.portIndex
                         ? TSrcRef::Name(Str(port->name))
                         : TSrcRef::Raw(call.portIndex);
            s.func = port ? SysRef(port->systemVTable, k.ports[call.portIndex].sysTable, call.functionIndex,
                                   params)
                          : TSrcRef::Raw(call.functionIndex);
            args(call.argumentCount);
            break;
        }
        case TSrcShape::Far: {
            const auto& call = static_cast<const TIFarControlTransfer&>(in);
            // This shape is resolved through no table, so the index stays a number and the
            // argument count is stated each time.
            s.number = call.functionIndex;
            s.args = call.argumentCount;
            s.hasArgs = true;
            break;
        }
        }
        return s;
    }

    // ---- nodes and attachments
    // -------------------------------------------------------------------------------

    TSrcNode Node(TNode& node, const TNode* parent, int32_t position, uint8_t flags, int32_t& counter) const {
        // Counts over the whole tree and tests before any work on the node: with a limit of 100
        // the 101st node throws.
        if (++nodes_ > options_.maxNodes)
            throw TExReportSource("dump", 0,
                                  "the tree has more than " + std::to_string(options_.maxNodes) + " nodes");
        TSrcNode s;
        const TNodeClass& c = *node.Class();
        s.nodeClass = ClassRef(node.classIndex);
        s.id = node.uniqueId;
        // The expected ids run from 1 in the order of the walk: the root is 1, its first child 2,
        // and that child's descendants come before the second child. The counter moves by one
        // whatever id is stored, so an odd id does not shift the expectation for later nodes.
        s.hasId = node.uniqueId != counter + 1;
        ++counter;
        s.indexInParent = node.indexInParent;
        s.hasIndexInParent = node.indexInParent != (parent ? position : -1);
        s.parentSlot = node.parentSlot;
        // The implied slot is the first place of the parent's class in the allowed parents: for
        // the list 4, 7, 7 and a parent of class 7 it is 1. It is -1 for the root and for a parent
        // that is not in the list.
        int32_t impliedSlot = -1;
        if (parent)
            for (size_t i = 0; i < c.allowedParents.size() && impliedSlot < 0; ++i)
                if (c.allowedParents[i] == parent->classIndex)
                    impliedSlot = static_cast<int32_t>(i);
        s.hasParentSlot = node.parentSlot != impliedSlot;
        s.flags = static_cast<uint8_t>(flags & ~TNodeChild::Loaded);

        int32_t count = c.variables.slotCount;
        s.slotCount = node.stack.Count();
        s.hasSlotCount = s.slotCount != count;
        // implied and imported are indexed by stack slot, not by list position. A negative slot
        // count is taken as zero here, since converted to size_t it would ask for a huge vector.
        std::vector<TValueHandle> implied(static_cast<size_t>(std::max(count, 0)));
        std::vector<bool> imported(implied.size(), false);
        for (int32_t i = 0; i < c.variables.Count(); ++i) {
            const TVarValued* v = c.variables.ValuedAt(i);
            // Stored indexes come from the file and may lie outside the slot count, so they are
            // tested before they index the vectors.
            if (v && v->TakesIndex() && v->index >= 0 && v->index < count) {
                implied[v->index] = ImpliedSlot(*v);
                imported[v->index] = dynamic_cast<const TVarImported*>(v) != nullptr;
            }
        }
        // Runs over the slots the node has, which may differ from what the class asks for. With 3
        // class slots and a stack of 5, slots 0 to 2 are compared with their implied values, and 3
        // and 4 with an undefined one and written by number. Missing slots show in slotCount
        // alone.
        for (int32_t i = 0; i < s.slotCount; ++i) {
            const TValueHandle& h = *node.stack.At(i);
            // A child's imported variables were bound to its parent when it was read: what they show is
            // the parent's value, not the record's.
            if (i < count && imported[i] && parent)
                continue;
            // Slots beyond the class's variables are undefined unless the source gave them.
            if (SameStoredHandle(h, i < count ? implied[i] : TValueHandle()))
                continue;
            TSrcSlot slot;
            slot.value = ToSourceValue(h);
            slot.variable = i < count ? SlotRef(c, i) : TSrcRef::Raw(i);
            // A value of another kind than its variable's is named by slot, which the builder takes
            // unchecked.
            if (!slot.variable.isRaw &&
                !ValueFitsType(
                    slot.value,
                    static_cast<int32_t>(
                        c.variables.ValuedAt(names_.Find(c.variables, slot.variable.name.c_str()))->type)))
                slot.variable = TSrcRef::Raw(i);
            s.slots.push_back(slot);
        }
        s.passes = node.passCounters;
        // The implied state is one counter of -1 per port, so a list of another length counts as
        // different even if it holds nothing but -1.
        s.hasPasses = node.passCounters != std::vector<int32_t>(static_cast<size_t>(c.ports.Count()), -1);

        for (int32_t i = 0; i < node.children.Count(); ++i) {
            uint8_t childFlags = node.children.Entry(i).flags;
            int32_t port = node.children.Entry(i).port;
            TNode* child = node.children.Get(i);
            // The child is converted with its whole subtree before the next one starts, which
            // gives the shared counter its order.
            TSrcNode sc = Node(*child, &node, i, childFlags, counter);
            // The port is filled in by the caller because it is stored in the parent's child
            // entry, and its name is one of the parent's class. The root therefore gets none.
            sc.hasPort = true;
            const TPort* p = c.ports.At(port);
            sc.port = p && c.ports.IndexOf(p->name.c_str()) == port ? TSrcRef::Name(Str(p->name))
                                                                    : TSrcRef::Raw(port);
            s.children.push_back(std::move(sc));
        }
        return s;
    }

    // A name the file system takes as one file in the folder: not empty, no "." or "..", no separator
    // or control character, and no longer than a file name may be (NAME_MAX bytes; a stored name may
    // have 32767).
    static bool PlainFileName(const std::string& name) {
        if (name.empty() || name == "." || name == ".." || name.size() > NAME_MAX)
            return false;
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be
        // negative and be refused as control characters.
        for (char ch : name)
            if (ch == '/' || ch == '\\' || static_cast<unsigned char>(ch) < 0x20)
                return false;
        return true;
    }

    TSrcAttachment Attachment(const TAttachment& a, int32_t i) const {
        TSrcAttachment s;
        s.name = Str(a.name);
        const char* data = reinterpret_cast<const char*>(a.Data());
        // A null pointer must not reach the string constructor with a length. The bytes are kept
        // in the result in both modes, also when they go to a file.
        s.bytes = data ? std::string(data, static_cast<size_t>(a.size)) : std::string();
        if (options_.extractDir.empty()) {
            s.source = TSrcAttachment::Inline;
            return s;
        }
        s.source = TSrcAttachment::FromFile;
        // Every attachment gets a file of its own, even when two share a name (or differ only in case,
        // which some file systems do not tell apart): one must not overwrite another's bytes.
        s.path = s.name;
        // The stored name is tried first. If it is unfit or taken, the third attachment (i = 2)
        // tries attachment-3.bin, then attachment-3-1.bin, and so on. insert tests and reserves
        // the name in one step, and runs after the plain-name test so that an unfit name is not
        // reserved.
        for (int k = 0; !PlainFileName(s.path) || !usedPaths_.insert(Lower(s.path)).second; ++k)
            s.path = "attachment-" + std::to_string(i + 1) + (k ? "-" + std::to_string(k) : "") + ".bin";
        s.hasPath = s.path != s.name;
        std::string file = options_.extractDir + "/" + s.path;
        if (WriteRegularFile(file.c_str(), s.bytes) != 0)
            throw TExReportSource("dump", 0, "cannot write the attachment file '" + file + "'");
        return s;
    }

    // Serves as the key for usedPaths_; the file itself keeps the spelling of the name.
    static std::string Lower(std::string s) {
        for (char& ch : s)
            ch = AsciiLower(ch);
        return s;
    }

    const TNodeClassTable& classes_;
    const TDumpOptions& options_;
    // The conversion methods are const, so the counters and caches they update are mutable.
    mutable int32_t nodes_ = 0;
    mutable std::set<std::string> usedPaths_;
    // Name lookups in the tables, one index per table instead of a scan per name.
    mutable TVarNameIndex names_;
};

// Puts the current directory in front of a relative path without tidying it or checking that it
// exists. An empty path stays empty, and the path comes back as given when the current directory
// cannot be read.
std::string AbsolutePath(const std::string& p) {
    if (p.empty() || p[0] == '/')
        return p;
    char buf[PATH_MAX];
    if (!getcwd(buf, sizeof buf))
        return p;
    return std::string(buf) + "/" + p;
}

} // namespace

// A new Extractor per call starts with a node count of zero and no used file names.
TReportSource TReportExtractor::Extract(const TNodeClassTable& classes, const TAttachmentList* attachments,
                                        TNode* root, const TDumpOptions& options) {
    return Extractor(classes, options).Run(attachments, root);
}

std::string DumpQdf(const std::string& path, const TDumpOptions& options) {
    TDumpOptions opts = options;
    // Done while the caller's working directory is still in force, so that a change of directory
    // during loading cannot move the output folder.
    if (!opts.extractDir.empty())
        opts.extractDir = AbsolutePath(opts.extractDir);
    char cwd[PATH_MAX];
    bool haveCwd = getcwd(cwd, sizeof cwd) != nullptr;
    // Puts the working directory back on return and on an exception alike. It is declared before
    // the streamer and the root, so it is destroyed after them, and after cwd, whose buffer it
    // points into.
    struct Restore {
        bool have;
        const char* dir;
        ~Restore() {
            if (have && chdir(dir) != 0) {
                // Nothing better to do: the caller's directory is gone.
            }
        }
    } restore{haveCwd, cwd};
    RegisterQdlClasses();
    TNodeStreamer streamer(path.c_str());
    std::unique_ptr<TNode> root(streamer.LoadRoot());
    TReportSource src =
        TReportExtractor::Extract(*streamer.ClassTable(), streamer.Attachments(), root.get(), opts);
    // Printing needs nothing but src, so the tree is released first.
    root.reset();
    return TReportPrinter::Print(src);
}
