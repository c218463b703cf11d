/*
 * Reads the top-level statements, nodes and attachments of a report by recursive descent. Run
 * takes a line and picks a parser by its first word; a block parser then takes further lines
 * itself, up to its own 'end', so Run resumes at the line after the block. The state they share is
 * next_, which Take moves forward and nothing here moves back. A fault leaves as an exception, so
 * no partial report is returned.
 */
#include "tools/TReportGrammar.h"

#include "tools/TExReportSource.h"

namespace {

// Inclusive limit for one node's 'slots' line: 1,048,576.
constexpr int32_t kMaxNodeSlots = 1 << 20;

} // namespace

TReportSource TReportGrammar::Run() {
    TReportSource r;
    r.sourceName = source_;
    while (next_ < lines_.size()) {
        TReportCursor c = Take();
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
                // An explicit 'none' becomes raw -1; hasTop keeps it distinct from a report
                // without a 'top' line.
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

// Call only after More() or the loop in Run has shown that a line is left. The cursor points into
// source_ and lines_, so neither may change while a cursor is in use.
TReportCursor TReportGrammar::Take() {
    const TReportLine& l = lines_[next_++];
    return TReportCursor{&source_, &l, 0, l.number};
}

void TReportGrammar::Fail(int line, const std::string& what) const {
    throw TExReportSource(source_, line, what);
}

// h is the rest of the 'node' line, whose attributes may come in any order; the body lines follow
// up to 'end'. Children recurse, so the call depth equals the nesting of the nodes.
TSrcNode TReportGrammar::ParseNode(TReportCursor& h, bool isRoot) {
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
            // Adds its bit to flags already read: 'flags 1 disposed' gives 3.
            n.flags |= 2;
        } else if (w == "flags") {
            int32_t flags = h.Int("the flags");
            // Checked while still 32 bits wide, since the cast below would turn 256 into 0.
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
        TReportCursor c = Take();
        const TReportToken* t = c.Peek();
        // Only an 'end' alone on its line closes the node, so 'end = 5' still sets a variable
        // named end.
        if (t->kind == TReportTokenKind::Ident && t->text == "end" && c.ln->toks.size() == 1)
            return n;
        // Tested before the keywords, so a variable may share a name with one: 'slots = 3' is an
        // assignment, 'slots 3' a count.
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
            // Set even when no numbers follow, which records an explicitly empty list.
            n.hasPasses = true;
            while (!c.AtEnd())
                n.passes.push_back(c.Int("a pass counter"));
        } else {
            c.Fail("unknown node member '" + w + "'");
        }
    }
}

TSrcAttachment TReportGrammar::ParseAttachment(TReportCursor& c) {
    TSrcAttachment a;
    a.line = c.line;
    a.name = c.Name("the attachment's name");
    // The name doubles as the path unless 'from' gives another; hasPath tells the two cases apart.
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
