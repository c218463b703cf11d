/*
 * Routes tokens to the handler on top of a stack, using three counts of open groups: groupPushed_
 * for groups with a record, flatDepth_ for those past MaxDepth and skipDepth_ for those inside a
 * skipped one. A group start only sets groupStart_; the choice of handler waits for the first
 * control word. OnGroupEnd must undo exactly the count that the start or that word changed.
 */
#include "canvas/text/TRTFInterpreterParser.h"

TRTFInterpreterParser::TRTFInterpreterParser(TRTFInterpreterGroup* root) {
    handlers_.push_back(root);
}

bool TRTFInterpreterParser::Parse(TSimpleIStream* in) {
    const bool ok = TRTFParser::Parse(in);
    // Runs after a failed parse too, and an error it reports does not change the result returned
    // here.
    handlers_.front()->EndOfDocument();
    return ok;
}

void TRTFInterpreterParser::OnGroupStart() {
    starred_ = false;
    if (skipDepth_ > 0) {
        if (skipDepth_ < INT32_MAX)
            ++skipDepth_;
        return;
    }
    if (flatDepth_ > 0 || groupPushed_.size() >= size_t(MaxDepth))
        ++flatDepth_;
    else
        groupPushed_.push_back(false);
    groupStart_ = true;
}

void TRTFInterpreterParser::OnControlSymbol(int c) {
    if (c == '*')
        starred_ = true;
}

void TRTFInterpreterParser::OnControlWord(const TStr& word, int32_t parameter) {
    if (skipDepth_ > 0)
        return;
    if (groupStart_) {
        groupStart_ = false;
        if (flatDepth_ > 0) {
            if (!Top()->OpenDeepGroup(word, parameter, starred_))
                skipDepth_ = 1;
            return;
        }
        TRTFInterpreterGroup* h = Top()->OpenGroup(word, parameter, starred_);
        if (h) {
            handlers_.push_back(h);
            groupPushed_.back() = true;
        } else {
            // The skipped group counts as 1 itself: in {\info{\title x}} the count goes 1, 2, 1,
            // 0, and at 0 the record of \info is popped.
            skipDepth_ = 1;
        }
        return;
    }
    if (flatDepth_ > 0)
        Top()->DeepControlWord(word, parameter);
    else
        Top()->ControlWord(word, parameter);
}

void TRTFInterpreterParser::OnText(int c) {
    if (skipDepth_ == 0)
        Top()->Text(c);
}

void TRTFInterpreterParser::OnGroupEnd() {
    if (skipDepth_ > 0) {
        if (--skipDepth_ == 0) { // the skipped group itself ends
            if (flatDepth_ > 0)
                --flatDepth_;
            else
                groupPushed_.pop_back();
        }
        return;
    }
    if (flatDepth_ > 0) {
        --flatDepth_;
        // Without this, a word after an empty nested group would be taken as the first word of a
        // group.
        groupStart_ = false;
        return;
    }
    if (groupPushed_.empty())
        return;
    groupStart_ = false;
    const bool pushed = groupPushed_.back();
    groupPushed_.pop_back();
    if (pushed && handlers_.size() > 1) {
        // CloseGroup comes before the pop, so it reaches the handler that was pushed for this
        // group.
        Top()->CloseGroup();
        handlers_.pop_back();
    }
}

void TRTFInterpreterParser::OnError(const char* message) {
    Top()->Error(message);
    if (Top() != handlers_.front())
        handlers_.front()->Error(message);
}
