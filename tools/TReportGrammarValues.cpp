/*
 * Reads the small pieces that report statements are built from: coordinates, values, types, tags
 * and variable declarations. Each method takes tokens from a line cursor from left to right and
 * leaves the cursor behind what it read, so the order of calls is the order of the syntax.
 * ParseVarBlock fetches whole lines and hands each to ParseVar, which in turn calls Type, Value
 * and Tag. Faults are raised through the cursor, or through Fail when no line is left.
 */
#include "tools/TReportGrammar.h"

#include <charconv>
#include <cstring>
#include <limits>

#include "core/TVector.h"
#include "tools/TReportParser.h"

namespace {

// Maps a keyword to its variable class. An unknown word also yields Base, so the result means
// something only when ok is true.
TSrcVarClass VarClassOf(const std::string& w, bool& ok) {
    ok = true;
    if (w == "base")
        return TSrcVarClass::Base;
    if (w == "valued")
        return TSrcVarClass::Valued;
    if (w == "var")
        return TSrcVarClass::Variable;
    if (w == "param")
        return TSrcVarClass::Parameter;
    if (w == "result")
        return TSrcVarClass::Return;
    if (w == "nparm")
        return TSrcVarClass::NOfParm;
    if (w == "const")
        return TSrcVarClass::Constant;
    if (w == "import")
        return TSrcVarClass::Imported;
    ok = false;
    return TSrcVarClass::Base;
}

} // namespace

int32_t TReportGrammar::Coord(TReportCursor& c) {
    if (c.PeekWord("bad")) {
        c.Skip();
        return BadValue;
    }
    return c.Int("a coordinate or 'bad'");
}

TSrcValue TReportGrammar::Value(TReportCursor& c, bool allowUndefined) {
    TSrcValue v;
    const TReportToken* t = c.Peek();
    // Expected must not return here, because t is dereferenced right after.
    if (!t)
        c.Expected("a value");
    if (t->kind == TReportTokenKind::Number) {
        c.Skip();
        v.kind = 2;
        // A leading '-' makes the lexer produce one Number token for "-inf", while plain "inf"
        // arrives as a name and is handled among the words below.
        if (t->text == "-inf")
            v.number = -std::numeric_limits<double>::infinity();
        else
            v.number = ReportTextToDouble(t->text, source_, c.line);
        return v;
    }
    if (t->kind == TReportTokenKind::String) {
        c.Skip();
        v.kind = 1;
        v.text = t->text;
        return v;
    }
    std::string w = c.Word("a value");
    // An unquoted null is a text value marked as null, which differs from the empty text "" and
    // from the quoted text "null".
    if (w == "null") {
        v.kind = 1;
        v.nullText = true;
    } else if (w == "empty") {
        v.kind = 0;
    } else if (w == "undefined") {
        if (!allowUndefined)
            c.Fail("'undefined' is only allowed for immediate constants and node slots");
        v.defined = false;
    } else if (w == "inf") {
        v.kind = 2;
        v.number = std::numeric_limits<double>::infinity();
    } else if (w == "nan") {
        v.kind = 2;
        v.number = std::numeric_limits<double>::quiet_NaN();
        if (c.PeekPunct("(")) {
            c.Skip();
            const TReportToken* b = c.Peek();
            // The prefix must be a lower-case "0x", as Hex in the printer writes it; decimal
            // digits or "0X" are refused.
            if (!b || b->kind != TReportTokenKind::Number || b->text.compare(0, 2, "0x") != 0)
                c.Expected("the bits of the NaN in hexadecimal");
            c.Skip();
            uint64_t bits = 0;
            // Parsing starts after the two prefix characters. The end pointer check catches
            // trailing characters, as in 0x7ff8z, and ec catches a missing digit or more than 64
            // bits.
            auto [ptr, ec] = std::from_chars(b->text.data() + 2, b->text.data() + b->text.size(), bits, 16);
            if (ec != std::errc() || ptr != b->text.data() + b->text.size())
                c.Fail("'" + b->text + "' is not a 64-bit hexadecimal number");
            // The bits are copied, not converted, so the sign and payload of the NaN survive a
            // round trip.
            std::memcpy(&v.number, &bits, sizeof bits);
            // Only a NaN differs from itself. 0x7ff0000000000000 is infinity, compares equal and
            // is refused here.
            if (v.number == v.number)
                c.Fail("'" + b->text + "' are not the bits of a NaN");
            c.Punct(")");
        }
    } else if (w == "Point" || w == "Rect") {
        v.kind = w == "Point" ? 3 : 4;
        c.Punct("(");
        int n = v.kind == 3 ? 2 : 4;
        for (int k = 0; k < n; ++k) {
            if (k)
                c.Punct(",");
            v.coord[k] = Coord(c);
        }
        c.Punct(")");
    } else if (w == "Flag") {
        v.kind = 5;
        c.Punct("(");
        v.flag = static_cast<uint32_t>(c.Int("the flag bits"));
        c.Punct(")");
    } else if (w == "Id") {
        v.kind = 6;
        c.Punct("(");
        v.id = c.Int("the index");
        c.Punct(")");
    } else {
        c.Fail("'" + w + "' is not a value");
    }
    return v;
}

// A number is taken as it stands, without a range check, so types that have no name can still be
// expressed.
int32_t TReportGrammar::Type(TReportCursor& c) {
    if (c.PeekNumber())
        return c.Int("a type");
    std::string w = c.Word("a type");
    // ReportTypeName returns null past the last named type, which ends the loop; the named types
    // must therefore be numbered from 0 without gaps.
    for (int32_t k = 0; ReportTypeName(k); ++k)
        if (w == ReportTypeName(k))
            return k;
    c.Fail("unknown type '" + w + "'");
}

TSrcTag TReportGrammar::Tag(TReportCursor& c) {
    TSrcTag t;
    t.first = c.Int("the first tag value");
    t.second = c.Int("the second tag value");
    return t;
}

// Looks at the first token without consuming it. A quoted "var" is a String token and does not
// count as a keyword.
bool TReportGrammar::IsVarLine(const TReportCursor& c) const {
    const TReportToken* t = c.Peek();
    bool ok = false;
    if (t && t->kind == TReportTokenKind::Ident)
        VarClassOf(t->text, ok);
    return ok;
}

// Expects a line that IsVarLine accepted, since the ok result of VarClassOf is not examined here.
// The order is fixed: keyword, name, ':' type, '=' value, then attributes in free order.
TSrcVar TReportGrammar::ParseVar(TReportCursor& c) {
    TSrcVar v;
    v.line = c.line;
    bool ok = false;
    std::string kw = c.Word("a variable");
    v.cls = VarClassOf(kw, ok);
    bool nameOptional = v.cls == TSrcVarClass::Return || v.cls == TSrcVarClass::NOfParm;
    if (v.cls == TSrcVarClass::Return)
        v.name = "RETURN.VALUE";
    if (v.cls == TSrcVarClass::NOfParm) {
        v.name = "NPARM.VALUE";
        v.type = 2;
    }
    if (v.cls == TSrcVarClass::Constant)
        v.storage = 2;
    const TReportToken* t = c.Peek();
    // For result and nparm an unquoted attribute word is not a name: "result tag 1 2" keeps the
    // name RETURN.VALUE and sets the tag, while 'result "tag"' names the variable tag. For other
    // classes "var tag" simply declares tag.
    bool nameHere = c.PeekName() &&
                    !(nameOptional && t->kind == TReportTokenKind::Ident && IsReportAttributeWord(t->text));
    if (nameHere)
        v.name = c.Name("a name");
    else if (!nameOptional)
        c.Expected("the variable's name");
    if (c.PeekPunct(":")) {
        c.Skip();
        // Must be noted before Type consumes the token. It lets the printer write the type back as
        // a number even when that number has a name.
        v.rawType = c.PeekNumber();
        v.type = Type(c);
    }
    if (c.PeekPunct("=")) {
        if (v.cls != TSrcVarClass::Variable && v.cls != TSrcVarClass::Constant)
            c.Fail("'" + kw + "' variables store no value");
        c.Skip();
        v.hasDefault = true;
        v.value = Value(c, false);
    }
    bool stored = false, visible = false, passed = false, tagged = false;
    while (!c.AtEnd()) {
        std::string w = c.Word("an attribute");
        // Words of one group share a flag, so "field constant" fails just as "field field" does.
        auto once = [&](bool& seen, const char* what) {
            if (seen)
                c.Fail(std::string("the ") + what + " is given twice");
            seen = true;
        };
        if (w == "variable" || w == "field" || w == "constant" || w == "storage") {
            once(stored, "storage");
            // The words stand for 0, 1 and 2; just the "storage" form reads a number from the
            // line.
            v.storage = w == "variable" ? 0 : w == "field" ? 1 : w == "constant" ? 2 : c.Int("the storage");
        } else if (w == "export" || w == "transfer" || w == "local" || w == "visibility") {
            once(visible, "visibility");
            v.visibility = w == "export"     ? 0
                           : w == "transfer" ? 1
                           : w == "local"    ? 2
                                             : c.Int("the visibility");
        } else if (w == "byval" || w == "byref" || w == "passing") {
            once(passed, "passing mode");
            if (v.cls != TSrcVarClass::Parameter && v.cls != TSrcVarClass::Return &&
                v.cls != TSrcVarClass::NOfParm)
                c.Fail("only parameters have a passing mode");
            v.passing = w == "byval" ? 0 : w == "byref" ? 1 : c.Int("the passing mode");
        } else if (w == "tag") {
            once(tagged, "tag");
            v.tag = Tag(c);
        } else if (w == "bind") {
            if (v.cls != TSrcVarClass::Imported)
                c.Fail("only 'import' variables have bindings");
            // Bindings run to the end of the line, so bind has to be the last attribute. "bind 3
            // A:x" gives two entries: stack position 3, then variable x of parent class A.
            while (!c.AtEnd()) {
                TSrcBind b;
                if (c.PeekNumber()) {
                    b.position = c.Int("a stack position");
                } else {
                    b.isRaw = false;
                    b.parentClass = c.Ref("a parent class");
                    c.Punct(":");
                    b.variable = c.Ref("a variable of the parent class");
                }
                v.binds.push_back(b);
            }
        } else {
            c.Fail("unknown attribute '" + w + "'");
        }
    }
    // Checked after the loop because stored and visible are known only then. Initial values,
    // passing modes and bindings were already refused by their own class checks.
    if (v.cls == TSrcVarClass::Base && (v.type != 0 || stored || visible))
        c.Fail("'base' variables have only a name");
    return v;
}

// Consumes lines up to and including "end". startLine is the line blamed when the text runs out
// first, as no current line exists then.
void TReportGrammar::ParseVarBlock(std::vector<TSrcVar>& vars, int startLine) {
    while (true) {
        if (!More())
            Fail(startLine, "'globals' has no 'end'");
        TReportCursor c = Take();
        if (c.PeekWord("end")) {
            c.Skip();
            c.End();
            return;
        }
        if (!IsVarLine(c))
            c.Expected("a variable or 'end'");
        vars.push_back(ParseVar(c));
    }
}
