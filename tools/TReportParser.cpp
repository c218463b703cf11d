#include "tools/TReportParser.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <set>

#include "core/TVector.h"
#include "platform/AsciiCase.h"
#include "qdl/TEnum.h"
#include "tools/TExReportSource.h"
#include "tools/TReportOpcodes.h"

namespace {

constexpr int32_t kMaxNodeSlots = 1 << 20;

enum class TokKind { Ident, String, Number, Raw, Punct };

struct Token {
    TokKind kind;
    std::string text; // Ident, Number, Punct: as written; String: the decoded bytes; Raw: the digits
};

struct Line {
    int number;
    std::vector<Token> toks;
};

bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || IsDigit(c) || c == '.';
}

class Lexer {
public:
    Lexer(const std::string& source) : source_(source) {}

    std::vector<Line> Split(const std::string& text) {
        std::vector<Line> lines;
        size_t pos = 0;
        int number = 0;
        while (pos <= text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string::npos)
                end = text.size();
            ++number;
            Line line{number, Tokenize(text.substr(pos, end - pos), number)};
            if (!line.toks.empty())
                lines.push_back(std::move(line));
            pos = end + 1;
        }
        return lines;
    }

    std::vector<Token> Tokenize(const std::string& s, int line) {
        std::vector<Token> toks;
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++i;
            } else if (c == ';') {
                break;
            } else if (c == '"') {
                toks.push_back({TokKind::String, ReadString(s, i, line)});
            } else if (c == '#') {
                size_t j = i + 1;
                if (j < s.size() && (s[j] == '-' || s[j] == '+'))
                    ++j;
                size_t digits = j;
                while (j < s.size() && IsDigit(s[j]))
                    ++j;
                if (j == digits)
                    Fail(line, "'#' must be followed by a number");
                toks.push_back({TokKind::Raw, s.substr(i + 1, j - i - 1)});
                i = j;
            } else if (IsDigit(c) ||
                       ((c == '-' || c == '+') && i + 1 < s.size() &&
                        (IsDigit(s[i + 1]) || s[i + 1] == '.' || s.compare(i + 1, 3, "inf") == 0))) {
                size_t j = i + 1;
                bool hex = s.compare(IsDigit(c) ? i : i + 1, 2, "0x") == 0 ||
                           s.compare(IsDigit(c) ? i : i + 1, 2, "0X") == 0;
                while (j < s.size()) {
                    char d = s[j];
                    if (IsIdentChar(d) ||
                        (!hex && (d == '+' || d == '-') && (s[j - 1] == 'e' || s[j - 1] == 'E')))
                        ++j;
                    else
                        break;
                }
                toks.push_back({TokKind::Number, s.substr(i, j - i)});
                i = j;
            } else if (IsIdentStart(c)) {
                size_t j = i;
                while (j < s.size() && IsIdentChar(s[j]))
                    ++j;
                toks.push_back({TokKind::Ident, s.substr(i, j - i)});
                i = j;
            } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '>') {
                toks.push_back({TokKind::Punct, "->"});
                i += 2;
            } else if (std::strchr(":=(),&", c)) {
                toks.push_back({TokKind::Punct, std::string(1, c)});
                ++i;
            } else {
                Fail(line, std::string("unexpected character '") + c + "'");
            }
        }
        return toks;
    }

    [[noreturn]] void Fail(int line, const std::string& what) { throw TExReportSource(source_, line, what); }

private:
    std::string ReadString(const std::string& s, size_t& i, int line) {
        std::string out;
        ++i;
        while (true) {
            if (i >= s.size())
                Fail(line, "string without closing '\"'");
            char c = s[i++];
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i >= s.size())
                Fail(line, "string without closing '\"'");
            char e = s[i++];
            switch (e) {
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'x': {
                int h = i < s.size() ? AsciiHexDigit(s[i]) : -1;
                int l = i + 1 < s.size() ? AsciiHexDigit(s[i + 1]) : -1;
                if (h < 0 || l < 0)
                    Fail(line, "'\\x' must be followed by two hexadecimal digits");
                out += static_cast<char>(h * 16 + l);
                i += 2;
                break;
            }
            default:
                Fail(line, std::string("unknown escape '\\") + e + "' in a string");
            }
        }
    }

    std::string source_;
};

} // namespace

const char* ReportTypeName(int32_t type) {
    // The same names as the values print with; nothing past AnyType is a type of the file form.
    if (type < 0 || type > static_cast<int32_t>(BasicType::AnyType))
        return nullptr;
    return BasicTypeName(static_cast<BasicType>(type));
}

bool IsReportAttributeWord(const std::string& w) {
    static const std::set<std::string> words = {
        "tag",        "name",          "bind",     "variable", "field",   "constant",   "export",
        "transfer",   "local",         "byval",    "byref",    "storage", "visibility", "passing",
        "level",      "extra",         "kind",     "further",  "default", "in",         "id",
        "parentslot", "indexinparent", "disposed", "flags",    "from",    "data"};
    return words.count(w) != 0;
}

namespace {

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

class Parser {
public:
    Parser(const std::string& source, std::vector<Line> lines) : source_(source), lines_(std::move(lines)) {}

    TReportSource Run() {
        TReportSource r;
        r.sourceName = source_;
        while (next_ < lines_.size()) {
            Cur c = Take();
            std::string kw = c.Word("a statement");
            if (kw == "attach") {
                r.attachments.push_back(ParseAttachment(c));
            } else if (kw == "globals") {
                c.End();
                ParseVarBlock(r.globals, c.line);
            } else if (kw == "class") {
                r.classes.push_back(ParseClass(c));
            } else if (kw == "top") {
                if (r.hasTop)
                    c.Fail("the top class is given twice");
                r.hasTop = true;
                r.topLine = c.line;
                if (c.PeekWord("none")) {
                    c.Skip();
                    r.top = TSrcRef::Raw(-1);
                } else {
                    r.top = c.Ref("a class");
                }
                c.End();
            } else if (kw == "node") {
                if (r.hasRoot)
                    c.Fail("a report has one root node; this is a second one");
                r.hasRoot = true;
                r.root = ParseNode(c, true);
            } else {
                c.Fail("unknown statement '" + kw + "'");
            }
        }
        return r;
    }

private:
    // A cursor over the tokens of one line.
    struct Cur {
        Parser* p;
        const Line* ln;
        size_t i = 0;
        int line = 0;

        bool AtEnd() const { return i >= ln->toks.size(); }
        const Token* Peek(size_t ahead = 0) const {
            return i + ahead < ln->toks.size() ? &ln->toks[i + ahead] : nullptr;
        }
        bool PeekPunct(const char* s, size_t ahead = 0) const {
            const Token* t = Peek(ahead);
            return t && t->kind == TokKind::Punct && t->text == s;
        }
        bool PeekWord(const char* w) const {
            const Token* t = Peek();
            return t && t->kind == TokKind::Ident && t->text == w;
        }
        void Skip() { ++i; }
        std::string Describe() const {
            const Token* t = Peek();
            if (!t)
                return "the end of the line";
            if (t->kind == TokKind::String)
                return "a string";
            return "'" + (t->kind == TokKind::Raw ? "#" + t->text : t->text) + "'";
        }
        [[noreturn]] void Fail(const std::string& what) const { p->Fail(line, what); }
        [[noreturn]] void Expected(const std::string& what) const {
            Fail("expected " + what + ", found " + Describe());
        }

        std::string Word(const char* what) {
            const Token* t = Peek();
            if (!t || t->kind != TokKind::Ident)
                Expected(what);
            ++i;
            return t->text;
        }
        void Punct(const char* s) {
            if (!PeekPunct(s))
                Expected(std::string("'") + s + "'");
            ++i;
        }
        void End() {
            if (!AtEnd())
                Fail("unexpected " + Describe());
        }
        bool PeekName() const {
            const Token* t = Peek();
            return t && (t->kind == TokKind::Ident || t->kind == TokKind::String);
        }
        std::string Name(const char* what) {
            if (!PeekName())
                Expected(what);
            return ln->toks[i++].text;
        }
        TSrcRef Ref(const char* what) {
            const Token* t = Peek();
            if (t && t->kind == TokKind::Raw) {
                ++i;
                return TSrcRef::Raw(p->ToInt32(t->text, line));
            }
            return TSrcRef::Name(Name(what));
        }
        bool PeekNumber() const {
            const Token* t = Peek();
            return t && t->kind == TokKind::Number;
        }
        int32_t Int(const char* what) {
            const Token* t = Peek();
            if (!t || t->kind != TokKind::Number)
                Expected(what);
            ++i;
            return p->ToInt32(t->text, line);
        }
        std::string String(const char* what) {
            const Token* t = Peek();
            if (!t || t->kind != TokKind::String)
                Expected(what);
            ++i;
            return t->text;
        }
    };

    Cur Take() {
        const Line& l = lines_[next_++];
        return Cur{this, &l, 0, l.number};
    }
    bool More() const { return next_ < lines_.size(); }
    const Line& Last() const { return lines_[next_ - 1]; }

    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw TExReportSource(source_, line, what);
    }

    int32_t ToInt32(const std::string& text, int line) const {
        std::string t = text;
        bool neg = false;
        if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
            neg = t[0] == '-';
            t = t.substr(1);
        }
        int base = 10;
        if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
            base = 16;
            t = t.substr(2);
        }
        uint64_t v = 0;
        auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, base);
        if (ec != std::errc() || ptr != t.data() + t.size() || t.empty())
            Fail(line, "'" + text + "' is not an integer");
        // Hexadecimal texts give the 32-bit pattern; decimal ones must be in the int32 range.
        if (base == 16 && !neg && v <= 0xFFFFFFFFull)
            return static_cast<int32_t>(static_cast<uint32_t>(v));
        if (neg ? v > 2147483648ull : v > 2147483647ull)
            Fail(line, "'" + text + "' is outside the 32-bit integer range");
        return neg ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : static_cast<int32_t>(v);
    }

    double ToDouble(const std::string& text, int line) const {
        std::string t = text;
        if (!t.empty() && t[0] == '+')
            t = t.substr(1);
        double v = 0;
        auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if ((ec != std::errc() && ec != std::errc::result_out_of_range) || ptr != t.data() + t.size())
            Fail(line, "'" + text + "' is not a number");
        if (ec == std::errc::result_out_of_range)
            Fail(line, "'" + text + "' is outside the range of a double");
        return v;
    }

    // ---- values ----------------------------------------------------------------------------------------

    int32_t Coord(Cur& c) {
        if (c.PeekWord("bad")) {
            c.Skip();
            return BadValue;
        }
        return c.Int("a coordinate or 'bad'");
    }

    TSrcValue Value(Cur& c, bool allowUndefined) {
        TSrcValue v;
        const Token* t = c.Peek();
        if (!t)
            c.Expected("a value");
        if (t->kind == TokKind::Number) {
            c.Skip();
            v.kind = 2;
            if (t->text == "-inf")
                v.number = -std::numeric_limits<double>::infinity();
            else
                v.number = ToDouble(t->text, c.line);
            return v;
        }
        if (t->kind == TokKind::String) {
            c.Skip();
            v.kind = 1;
            v.text = t->text;
            return v;
        }
        std::string w = c.Word("a value");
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
                const Token* b = c.Peek();
                if (!b || b->kind != TokKind::Number || b->text.compare(0, 2, "0x") != 0)
                    c.Expected("the bits of the NaN in hexadecimal");
                c.Skip();
                uint64_t bits = 0;
                auto [ptr, ec] =
                    std::from_chars(b->text.data() + 2, b->text.data() + b->text.size(), bits, 16);
                if (ec != std::errc() || ptr != b->text.data() + b->text.size())
                    c.Fail("'" + b->text + "' is not a 64-bit hexadecimal number");
                std::memcpy(&v.number, &bits, sizeof bits);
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

    int32_t Type(Cur& c) {
        if (c.PeekNumber())
            return c.Int("a type");
        std::string w = c.Word("a type");
        for (int32_t k = 0; ReportTypeName(k); ++k)
            if (w == ReportTypeName(k))
                return k;
        c.Fail("unknown type '" + w + "'");
    }

    TSrcTag Tag(Cur& c) {
        TSrcTag t;
        t.first = c.Int("the first tag value");
        t.second = c.Int("the second tag value");
        return t;
    }

    // ---- variables -------------------------------------------------------------------------------------

    bool IsVarLine(const Cur& c) const {
        const Token* t = c.Peek();
        bool ok = false;
        if (t && t->kind == TokKind::Ident)
            VarClassOf(t->text, ok);
        return ok;
    }

    TSrcVar ParseVar(Cur& c) {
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
        const Token* t = c.Peek();
        bool nameHere =
            c.PeekName() && !(nameOptional && t->kind == TokKind::Ident && IsReportAttributeWord(t->text));
        if (nameHere)
            v.name = c.Name("a name");
        else if (!nameOptional)
            c.Expected("the variable's name");
        if (c.PeekPunct(":")) {
            c.Skip();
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
            auto once = [&](bool& seen, const char* what) {
                if (seen)
                    c.Fail(std::string("the ") + what + " is given twice");
                seen = true;
            };
            if (w == "variable" || w == "field" || w == "constant" || w == "storage") {
                once(stored, "storage");
                v.storage = w == "variable"   ? 0
                            : w == "field"    ? 1
                            : w == "constant" ? 2
                                              : c.Int("the storage");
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
        if (v.cls == TSrcVarClass::Base && (v.type != 0 || stored || visible))
            c.Fail("'base' variables have only a name");
        return v;
    }

    void ParseVarBlock(std::vector<TSrcVar>& vars, int startLine) {
        while (true) {
            if (!More())
                Fail(startLine, "'globals' has no 'end'");
            Cur c = Take();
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

    // ---- classes, ports, methods -----------------------------------------------------------------------

    TSrcClass ParseClass(Cur& h) {
        TSrcClass k;
        k.line = h.line;
        k.name = h.Name("the class name");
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
            Cur c = Take();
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

    bool ParseCodeOwnerLine(const std::string& w, Cur& c, TSrcCodeOwner& o) {
        if (w == "method") {
            o.methods.push_back(ParseMethod(c));
        } else if (w == "vtable") {
            if (o.hasVTable)
                c.Fail("the user-method table is given twice");
            c.End();
            o.hasVTable = true;
            ParseVTable(o.vtable, c.line);
        } else if (w == "sys") {
            o.hasSysTable = true;
            while (!c.AtEnd()) {
                TSrcSysEntry e;
                e.line = c.line;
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

    TSrcPort ParsePort(Cur& h) {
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
                    p.defaultClass = TSrcRef::Raw(-1);
                } else {
                    p.defaultClass = h.Ref("the default class");
                }
            } else if (w == "extra" && !extra) {
                extra = true;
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
            Cur c = Take();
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

    void ParseVTable(std::vector<TSrcVEntry>& table, int startLine) {
        while (true) {
            if (!More())
                Fail(startLine, "'vtable' has no 'end'");
            Cur c = Take();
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

    TSrcMethod ParseMethod(Cur& h) {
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
            Cur c = Take();
            if (c.PeekWord("end") && c.ln->toks.size() == 1)
                break;
            if (!inCode) {
                if (IsVarLine(c)) {
                    m.locals.push_back(ParseVar(c));
                    continue;
                }
                std::string w = c.Word("a variable, 'code' or 'end'");
                if (w == "noresult") {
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
        if (!noResult && (m.locals.empty() || m.locals[0].cls != TSrcVarClass::Return)) {
            TSrcVar r;
            r.line = m.line;
            r.cls = TSrcVarClass::Return;
            r.name = "RETURN.VALUE";
            m.locals.insert(m.locals.begin(), r);
        }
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

    void ParseCodeLine(Cur& c, TSrcMethod& m) {
        const Token* t = c.Peek();
        if (t->kind == TokKind::Ident && c.PeekPunct(":", 1)) {
            for (const TSrcLabel& l : m.labels)
                if (l.name == t->text)
                    c.Fail("label '" + t->text + "' is defined twice");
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
        if (in.opcode < 0)
            c.Fail("unknown opcode '" + op + "'");
        const TReportOpcode& info = TReportOpcodes::All()[in.opcode];
        if (info.isAbstract)
            c.Fail("'" + op + "' is an abstract instruction class; no record of it can be loaded");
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
            if (c.PeekNumber()) {
                in.number = c.Int("an offset");
            } else {
                in.hasLabel = true;
                in.label = c.Word("a label");
            }
            break;
        case TSrcShape::User:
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

    // ---- nodes and attachments ---------------------------------------------------------------------------

    TSrcNode ParseNode(Cur& h, bool isRoot) {
        TSrcNode n;
        n.line = h.line;
        n.nodeClass = h.Ref("the node's class");
        while (!h.AtEnd()) {
            std::string w = h.Word("a node attribute");
            if (w == "in") {
                if (isRoot)
                    h.Fail("the root node belongs to no port");
                n.hasPort = true;
                n.port = h.Ref("a port of the parent's class");
            } else if (w == "id") {
                n.hasId = true;
                n.id = h.Int("the unique id");
            } else if (w == "parentslot") {
                n.hasParentSlot = true;
                n.parentSlot = h.Int("the parent slot");
            } else if (w == "indexinparent") {
                n.hasIndexInParent = true;
                n.indexInParent = h.Int("the index in the parent");
            } else if ((w == "disposed" || w == "flags") && isRoot) {
                // The flags live in the parent's child entry, which the root does not have.
                h.Fail("the root node has no child entry to hold '" + w + "'");
            } else if (w == "disposed") {
                n.flags |= 2;
            } else if (w == "flags") {
                int32_t flags = h.Int("the flags");
                if (flags < 0 || flags > 255)
                    h.Fail("the flags are one byte (0 to 255)");
                n.flags = static_cast<uint8_t>(flags);
            } else {
                h.Fail("unknown node attribute '" + w + "'");
            }
        }
        if (!isRoot && !n.hasPort)
            h.Fail("a child node needs 'in PORT'");
        while (true) {
            if (!More())
                Fail(n.line, "node has no 'end'");
            Cur c = Take();
            const Token* t = c.Peek();
            if (t->kind == TokKind::Ident && t->text == "end" && c.ln->toks.size() == 1)
                return n;
            if (c.PeekPunct("=", 1)) {
                TSrcSlot s;
                s.line = c.line;
                s.variable = c.Ref("a variable");
                c.Punct("=");
                s.value = Value(c, true);
                c.End();
                n.slots.push_back(s);
                continue;
            }
            std::string w = c.Word("a node member");
            if (w == "node") {
                n.children.push_back(ParseNode(c, false));
            } else if (w == "slots") {
                n.hasSlotCount = true;
                n.slotCount = c.Int("the number of slots");
                // The builder makes every slot: keep a mistyped count from asking for gigabytes.
                if (n.slotCount < 0 || n.slotCount > kMaxNodeSlots)
                    c.Fail("a node has 0 to " + std::to_string(kMaxNodeSlots) + " slots");
                c.End();
            } else if (w == "passes") {
                n.hasPasses = true;
                while (!c.AtEnd())
                    n.passes.push_back(c.Int("a pass counter"));
            } else {
                c.Fail("unknown node member '" + w + "'");
            }
        }
    }

    TSrcAttachment ParseAttachment(Cur& c) {
        TSrcAttachment a;
        a.line = c.line;
        a.name = c.Name("the attachment's name");
        a.path = a.name;
        if (c.PeekWord("from")) {
            c.Skip();
            a.hasPath = true;
            a.path = c.String("the file name in quotes");
        } else if (c.PeekWord("data")) {
            c.Skip();
            a.source = TSrcAttachment::Inline;
            a.bytes = c.String("the bytes in quotes");
        }
        c.End();
        return a;
    }

    std::string source_;
    std::vector<Line> lines_;
    size_t next_ = 0;
};

} // namespace

TReportSource TReportParser::Parse(const std::string& text, const std::string& sourceName,
                                   const std::string& baseDir) {
    Lexer lexer(sourceName);
    Parser parser(sourceName, lexer.Split(text));
    TReportSource r = parser.Run();
    r.baseDir = baseDir;
    return r;
}

std::string QuoteReportString(const std::string& bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char ch : bytes) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

bool IsReportIdentifier(const std::string& word) {
    if (word.empty() || !IsIdentStart(word[0]))
        return false;
    for (char c : word)
        if (!IsIdentChar(c))
            return false;
    return true;
}

std::string NormaliseReportText(const std::string& text) {
    Lexer lexer("<text>");
    std::string out;
    for (const Line& l : lexer.Split(text)) {
        for (size_t i = 0; i < l.toks.size(); ++i) {
            if (i)
                out += ' ';
            const Token& t = l.toks[i];
            out += t.kind == TokKind::String ? QuoteReportString(t.text)
                   : t.kind == TokKind::Raw  ? "#" + t.text
                                             : t.text;
        }
        out += '\n';
    }
    return out;
}
