/*
 * Reads class blocks, with the ports and methods nested in them, into the source structures.
 * ParseClass and ParsePort share ParseCodeOwnerLine for the members that both may hold: methods,
 * the user-method table and the built-in table. ParseMethod reads declarations first and then
 * hands each code line to ParseCodeLine, which lets the opcode's shape decide the operands. Each
 * block parser gets the cursor of its opening line, with the keyword already read, and returns
 * once it has taken its own 'end'.
 */
#include "tools/TReportGrammar.h"

#include "tools/TReportOpcodes.h"

TSrcClass TReportGrammar::ParseClass(TReportCursor& h) {
    TSrcClass k;
    k.line = h.line;
    k.name = h.Name("the class name");
    // These flags let each attribute match once; a repeated one falls through to the 'unexpected'
    // error.
    bool kind = false, further = false, tagged = false;
    while (!h.AtEnd()) {
        std::string w = h.Word("a class attribute");
        if (w == "kind" && !kind) {
            kind = true;
            k.kind = h.Int("the kind");
        } else if (w == "further" && !further) {
            further = true;
            k.further = h.Int("the value");
        } else if (w == "tag" && !tagged) {
            tagged = true;
            k.tag = Tag(h);
        } else {
            h.Fail("unexpected '" + w + "' after the class name");
        }
    }
    bool hasParents = false;
    while (true) {
        if (!More())
            Fail(k.line, "class '" + k.name + "' has no 'end'");
        TReportCursor c = Take();
        // Must come before Word, which would consume the first token that ParseVar needs to see.
        if (IsVarLine(c)) {
            k.variables.push_back(ParseVar(c));
            continue;
        }
        std::string w = c.Word("a class member");
        if (w == "end") {
            c.End();
            return k;
        } else if (w == "parents") {
            if (hasParents)
                c.Fail("the parents are given twice");
            // A flag rather than a test for an empty list, so a bare 'parents' line also counts as
            // given.
            hasParents = true;
            k.parentsLine = c.line;
            while (!c.AtEnd())
                k.parents.push_back(c.Ref("a class"));
        } else if (w == "port") {
            k.ports.push_back(ParsePort(c));
        } else if (!ParseCodeOwnerLine(w, c, k)) {
            c.Fail("unknown class member '" + w + "'");
        }
    }
}

// Returns false for a word it does not know, without touching c or o, so that the caller can
// report the error in terms of a class or a port.
bool TReportGrammar::ParseCodeOwnerLine(const std::string& w, TReportCursor& c, TSrcCodeOwner& o) {
    if (w == "method") {
        o.methods.push_back(ParseMethod(c));
    } else if (w == "vtable") {
        if (o.hasVTable)
            c.Fail("the user-method table is given twice");
        // The opening line must be finished before ParseVTable takes the lines below it.
        c.End();
        o.hasVTable = true;
        ParseVTable(o.vtable, c.line);
    } else if (w == "sys") {
        // Unlike 'vtable', 'sys' may be repeated: each line appends to the same list. A bare 'sys'
        // still sets the flag and so records an empty table.
        o.hasSysTable = true;
        while (!c.AtEnd()) {
            TSrcSysEntry e;
            e.line = c.line;
            // A leading number selects the raw form: '2:15' is table 2, index 15. Otherwise the
            // entry is a name, left for a later step to look up.
            if (c.PeekNumber()) {
                e.isRaw = true;
                e.table = c.Int("a table number");
                c.Punct(":");
                e.index = c.Int("an index");
            } else {
                e.name = c.Name("a built-in method");
            }
            o.sysTable.push_back(e);
        }
    } else {
        return false;
    }
    return true;
}

TSrcPort TReportGrammar::ParsePort(TReportCursor& h) {
    TSrcPort p;
    p.line = h.line;
    p.name = h.Name("the port name");
    bool def = false, extra = false, tagged = false;
    while (!h.AtEnd()) {
        std::string w = h.Word("a port attribute");
        if (w == "default" && !def) {
            def = true;
            if (h.PeekWord("none")) {
                h.Skip();
                // 'none' is stored as raw -1, the same form that Run uses for 'top none'.
                p.defaultClass = TSrcRef::Raw(-1);
            } else {
                p.defaultClass = h.Ref("the default class");
            }
        } else if (w == "extra" && !extra) {
            extra = true;
            // Takes exactly three numbers; 'extra 4 5 6' fills extra[0] to extra[2] in that order.
            for (int k = 0; k < 3; ++k)
                p.extra[k] = h.Int("a value");
        } else if (w == "tag" && !tagged) {
            tagged = true;
            p.tag = Tag(h);
        } else {
            h.Fail("unexpected '" + w + "' after the port name");
        }
    }
    bool hasAllow = false;
    while (true) {
        if (!More())
            Fail(p.line, "port '" + p.name + "' has no 'end'");
        TReportCursor c = Take();
        std::string w = c.Word("a port member");
        if (w == "end") {
            c.End();
            return p;
        } else if (w == "allow") {
            if (hasAllow)
                c.Fail("the allowed classes are given twice");
            hasAllow = true;
            p.allowLine = c.line;
            while (!c.AtEnd())
                p.allowed.push_back(c.Ref("a class"));
        } else if (!ParseCodeOwnerLine(w, c, p)) {
            c.Fail("unknown port member '" + w + "'");
        }
    }
}

// Reads one entry per line, in the form NAME, then optionally '-> METHOD', then optionally 'tag';
// the order is fixed. startLine serves only to point the missing 'end' error at the opening line.
void TReportGrammar::ParseVTable(std::vector<TSrcVEntry>& table, int startLine) {
    while (true) {
        if (!More())
            Fail(startLine, "'vtable' has no 'end'");
        TReportCursor c = Take();
        // Any line that starts with the word 'end' closes the table, and further tokens on it are
        // an error.
        if (c.PeekWord("end")) {
            c.Skip();
            c.End();
            return;
        }
        TSrcVEntry e;
        e.line = c.line;
        e.name = c.Name("a method-table entry or 'end'");
        if (c.PeekPunct("->")) {
            c.Skip();
            e.hasTarget = true;
            e.target = c.Ref("a method");
        }
        if (c.PeekWord("tag")) {
            c.Skip();
            e.tag = Tag(c);
        }
        c.End();
        table.push_back(e);
    }
}

// The body has two parts: variables with 'noresult' and 'firstindex', then, after a 'code' line,
// instructions until 'end'. There is no way back from code to declarations. The return variable
// and the labels are settled only after the loop, when the whole body is known.
TSrcMethod TReportGrammar::ParseMethod(TReportCursor& h) {
    TSrcMethod m;
    m.line = h.line;
    m.name = h.Name("the method name");
    bool level = false, extra = false, tagged = false;
    while (!h.AtEnd()) {
        std::string w = h.Word("a method attribute");
        if (w == "level" && !level) {
            level = true;
            m.level = h.Int("the level");
        } else if (w == "extra" && !extra) {
            extra = true;
            m.extra1 = h.Int("a value");
            m.extra2 = h.Int("a value");
        } else if (w == "tag" && !tagged) {
            tagged = true;
            m.tag = Tag(h);
        } else {
            h.Fail("unexpected '" + w + "' after the method name");
        }
    }
    bool noResult = false;
    bool inCode = false;
    while (true) {
        if (!More())
            Fail(m.line, "method '" + m.name + "' has no 'end'");
        TReportCursor c = Take();
        // The size test keeps 'end:' usable as a label in the code part, since that line has two
        // tokens.
        if (c.PeekWord("end") && c.ln->toks.size() == 1)
            break;
        if (!inCode) {
            if (IsVarLine(c)) {
                m.locals.push_back(ParseVar(c));
                continue;
            }
            std::string w = c.Word("a variable, 'code' or 'end'");
            if (w == "noresult") {
                // Once a variable has been read, 'noresult' is refused, as is a second one; a
                // 'firstindex' line may still precede it.
                if (noResult || !m.locals.empty())
                    c.Fail("'noresult' must come first");
                noResult = true;
            } else if (w == "firstindex") {
                if (m.hasFirstIndex)
                    c.Fail("the first index is given twice");
                m.hasFirstIndex = true;
                m.firstIndex = c.Int("the first index");
            } else if (w == "code") {
                inCode = true;
            } else {
                c.Fail("expected a variable, 'code' or 'end', found '" + w + "'");
            }
            c.End();
            continue;
        }
        ParseCodeLine(c, m);
    }
    // Without 'noresult', local 0 is always a return variable. If the text does not declare one
    // first, it is added here, which moves the others up: locals A, B become RETURN.VALUE, A, B,
    // so A goes from position 0 to 1.
    if (!noResult && (m.locals.empty() || m.locals[0].cls != TSrcVarClass::Return)) {
        TSrcVar r;
        r.line = m.line;
        r.cls = TSrcVarClass::Return;
        r.name = "RETURN.VALUE";
        m.locals.insert(m.locals.begin(), r);
    }
    // Checked after the body because a jump may name a label further down. Only existence is
    // tested; the instruction keeps the label's name and no offset is computed here.
    for (const TSrcInstr& in : m.code)
        if (TReportOpcodes::All()[in.opcode].shape == TSrcShape::Offset && in.hasLabel) {
            bool found = false;
            for (const TSrcLabel& l : m.labels)
                found = found || l.name == in.label;
            if (!found)
                Fail(in.line, "label '" + in.label + "' is not defined in method '" + m.name + "'");
        }
    return m;
}

// One line holds a label, an instruction, or a label followed by an instruction. Labels are unique
// within the method.
void TReportGrammar::ParseCodeLine(TReportCursor& c, TSrcMethod& m) {
    const TReportToken* t = c.Peek();
    if (t->kind == TReportTokenKind::Ident && c.PeekPunct(":", 1)) {
        for (const TSrcLabel& l : m.labels)
            if (l.name == t->text)
                c.Fail("label '" + t->text + "' is defined twice");
        // The position is the index of the next instruction to be added: after two instructions it
        // is 2. Labels on successive lines can share a position, and one after the last
        // instruction equals the code size, one past the end.
        m.labels.push_back({t->text, static_cast<int32_t>(m.code.size()), c.line});
        c.Skip();
        c.Skip();
        if (c.AtEnd())
            return;
    }
    TSrcInstr in;
    in.line = c.line;
    std::string op = c.Word("an opcode");
    in.opcode = TReportOpcodes::Find(op);
    // Must precede the lookup below, which uses the opcode as an index.
    if (in.opcode < 0)
        c.Fail("unknown opcode '" + op + "'");
    const TReportOpcode& info = TReportOpcodes::All()[in.opcode];
    if (info.isAbstract)
        c.Fail("'" + op + "' is an abstract instruction class; no record of it can be loaded");
    // hasArgs records whether a count was written, so an omitted count is not confused with a
    // written 0. The Far shape below always requires one.
    auto optionalArgs = [&]() {
        if (c.PeekNumber()) {
            in.hasArgs = true;
            in.args = c.Int("the argument count");
        }
    };
    switch (info.shape) {
    case TSrcShape::None:
        break;
    case TSrcShape::LocalVar:
        in.var = c.Ref("a local variable");
        break;
    case TSrcShape::ClassVar:
        in.var = c.Ref("a class variable");
        break;
    case TSrcShape::RawIndex:
        in.number = c.Int("a variable position");
        break;
    case TSrcShape::Count:
        in.number = c.Int("a count");
        break;
    case TSrcShape::Value:
        in.value = Value(c, true);
        break;
    case TSrcShape::Offset:
        // A number is taken as a literal offset and skips the label check in ParseMethod.
        if (c.PeekNumber()) {
            in.number = c.Int("an offset");
        } else {
            in.hasLabel = true;
            in.label = c.Word("a label");
        }
        break;
    case TSrcShape::User:
    // Both shapes are read alike and differ only in the wording of the error; the opcode tells
    // later steps which kind of method func names.
    case TSrcShape::Sys:
        in.func = c.Ref(info.shape == TSrcShape::User ? "a user method" : "a built-in method");
        optionalArgs();
        break;
    case TSrcShape::PortUser:
    case TSrcShape::PortSys:
        in.port = c.Ref("a port");
        in.func =
            c.Ref(info.shape == TSrcShape::PortUser ? "a user method of the port" : "a built-in method");
        optionalArgs();
        break;
    case TSrcShape::Far:
        in.number = c.Int("the function index");
        in.hasArgs = true;
        in.args = c.Int("the argument count");
        break;
    }
    while (!c.AtEnd()) {
        std::string w = c.Word("'name' or 'tag'");
        if (w == "name" && !in.hasName) {
            in.hasName = true;
            // The bare word null sets nullName and leaves the text unset, which keeps it apart
            // from a quoted string.
            if (c.PeekWord("null")) {
                c.Skip();
                in.nullName = true;
            } else {
                in.name = c.String("the stored text in quotes, or null");
            }
        } else if (w == "tag") {
            in.tag = Tag(c);
        } else {
            c.Fail("unexpected '" + w + "' after the operands of " + op);
        }
    }
    m.code.push_back(in);
}
