// TRTFInterpreterGroup and TRTFInterpreterParser: the RTF interpreter, which hands the tokens of
// TRTFParser to a stack of group handlers and skips the groups no handler wants.
//
// Contract:
// - A group's first control word decides its handler: the handler on top is asked OpenGroup(word,
//   parameter, starred); a handler it returns is pushed for the group and popped (after its CloseGroup) at
//   the group's end; none skips the whole group, nested groups included, unread. A group that begins with
//   text takes the handler around it, and a later control word in it is then treated as its first.
// - Each open group records whether it pushed a handler, and its end pops only then, so a group that
//   never pushed one (one without control words, or one whose first word came after a nested group)
//   leaves the handlers of the groups around it in place.
// - Groups nested deeper than MaxDepth get no handler and no record of their own, so memory and the state
//   copies of the handlers stay bounded whatever the input; they are only counted. Such a group is read
//   flat into the handler around it: its first control word goes to OpenDeepGroup, which answers whether
//   the group is read (false skips it, nested groups included), its later words go to DeepControlWord and
//   its text to Text, so its text is kept in the state of the deepest group kept.
// - Errors go to the top handler and, when that is not the root, to the root too, so the document
//   handler hears every error whichever group it happened in.
// - Handlers are not owned. The root handler (the construction argument) stays at the bottom; a group
//   end with only the root left is ignored.
#pragma once

#include "canvas/text/TRTFParser.h"

#include <cstdint>
#include <vector>

class TRTFInterpreterGroup {
public:
    virtual ~TRTFInterpreterGroup() = default;
    virtual void ControlWord(const TStr& word, int32_t parameter) {}
    // The handler of a group whose first control word is `word`; none skips the group.
    virtual TRTFInterpreterGroup* OpenGroup(const TStr& word, int32_t parameter, bool starred) {
        return nullptr;
    }
    virtual void CloseGroup() {}
    // A group nested past the depth limit, whose first control word is `word`: true reads its content
    // flat into this handler, false skips it. Such a group cannot undo what it changes, so neither this
    // call nor DeepControlWord may change the handler's state. The base skips.
    virtual bool OpenDeepGroup(const TStr& word, int32_t parameter, bool starred) { return false; }
    virtual void DeepControlWord(const TStr& word, int32_t parameter) {}
    virtual void Text(int c) {}
    virtual void EndOfDocument() {}
    virtual void Error(const char* message) {}
};

class TRTFInterpreterParser : public TRTFParser {
public:
    static constexpr int MaxDepth = 1000;

    explicit TRTFInterpreterParser(TRTFInterpreterGroup* root);

    // TRTFParser::Parse, then EndOfDocument on the root handler; the parse result.
    bool Parse(TSimpleIStream* in) override;

    void OnControlWord(const TStr& word, int32_t parameter) override;
    void OnControlSymbol(int c) override;
    void OnGroupStart() override;
    void OnGroupEnd() override;
    void OnText(int c) override;
    void OnError(const char* message) override;

private:
    TRTFInterpreterGroup* Top() const { return handlers_.back(); }

    int32_t skipDepth_ = 0;
    bool groupStart_ = false;
    bool starred_ = false;
    std::vector<TRTFInterpreterGroup*> handlers_;
    std::vector<bool> groupPushed_; // per open group that is not being skipped inside another
    int64_t flatDepth_ = 0;         // open groups past MaxDepth, read flat into the top handler
};
