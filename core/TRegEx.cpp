#include "core/TRegEx.h"

#include <cstring>
#include <string>

namespace {

// RegSub results are texts of a report; a template repeated at every character of a long subject could
// otherwise ask for more than a TStr can index.
constexpr size_t kResultLimit = size_t(64) << 20;

} // namespace

std::ostream& OERegEx::Print(std::ostream& os) const {
    return os << message_;
}

OERegEx_regex::OERegEx_regex(int code, const regex_t* re, const char* context) {
    char text[256];
    ::regerror(code, re, text, sizeof text); // at most 255 characters and the terminator
    message_.Stream() << "Error " << text << " executing " << (context ? context : "") << '\n';
}

// ---- TRegEx
// ------------------------------------------------------------------------------------------------

TRegEx::~TRegEx() {
    Free();
}

void TRegEx::Free() {
    if (compiled_)
        ::regfree(&buffer_);
    compiled_ = false;
}

void TRegEx::SetPattern(const char* pattern, int32_t flags) {
    Free();
    if (!pattern)
        pattern = "";
    // REG_NOSUB is never passed: every search after the first starts at the previous match's end, so the
    // whole match's position is needed whatever the caller asked for.
    int cflags = 0;
    if (!(flags & kRegexBasic))
        cflags |= REG_EXTENDED;
    if (flags & kRegexIgnoreCase)
        cflags |= REG_ICASE;
    if (flags & kRegexNewline)
        cflags |= REG_NEWLINE;
    int r = ::regcomp(&buffer_, pattern, cflags);
    if (r != 0) {
        TStr context;
        context.Stream() << "TRegEx::SetPattern/regcomp [" << pattern << "]";
        throw OERegEx_regex(r, &buffer_, context.c_str());
    }
    compiled_ = true;
    flags_ = flags;
}

void TRegEx::SetSubject(const char* text) {
    subject_ = text;
    subjectLength_ = text ? std::strlen(text) : 0;
    searchText_ = text;
    offset_ = 0;
    for (regmatch_t& m : matches_)
        m.rm_so = m.rm_eo = -1;
    matches_[0].rm_so = matches_[0].rm_eo = 0; // the previous match: empty, at 0
    notAtLineStart_ = false;
    searched_ = false;
    exhausted_ = false;
}

bool TRegEx::Match(const char* subject, const char* pattern, int32_t flags) {
    if (pattern)
        SetPattern(pattern, flags);
    if (subject)
        SetSubject(subject);
    if (!compiled_)
        throw OERegEx("TRegEx::Match: no pattern compiled");
    if (!subject_ || exhausted_)
        return false;

    if (searched_) {
        // Go on at the end of the previous match; one further after an empty one, so it is not found again.
        size_t advance = static_cast<size_t>(matches_[0].rm_eo);
        if (matches_[0].rm_eo == matches_[0].rm_so)
            ++advance;
        if (static_cast<size_t>(offset_) + advance > subjectLength_) {
            exhausted_ = true;
            for (regmatch_t& m : matches_)
                m.rm_so = m.rm_eo = -1;
            return false;
        }
        searchText_ += advance;
        offset_ += static_cast<int32_t>(advance);
    }

    int eflags = 0;
    if (notAtLineStart_) {
        // In newline mode a search that starts right after a newline starts a real line.
        bool lineStart = (flags_ & kRegexNewline) && offset_ > 0 && subject_[offset_ - 1] == '\n';
        if (!lineStart)
            eflags |= REG_NOTBOL;
    }
    int r = ::regexec(&buffer_, searchText_, kGroups, matches_, eflags);
    searched_ = true;
    notAtLineStart_ = true;
    if (r == 0)
        return true;
    exhausted_ = true;
    for (regmatch_t& m : matches_)
        m.rm_so = m.rm_eo = -1;
    if (r == REG_NOMATCH)
        return false;
    throw OERegEx_regex(r, &buffer_, "TRegEx::Match/regexec");
}

int32_t TRegEx::GroupStart(int i) const {
    if (i < 0 || i >= kGroups || !searched_ || exhausted_)
        return -1;
    if (i > 0 && (flags_ & kRegexNoSub))
        return -1;
    return matches_[i].rm_so < 0 ? -1 : offset_ + static_cast<int32_t>(matches_[i].rm_so);
}

int32_t TRegEx::GroupEnd(int i) const {
    if (GroupStart(i) < 0)
        return -1;
    return offset_ + static_cast<int32_t>(matches_[i].rm_eo);
}

TStr TRegEx::GroupText(int i) const {
    TStr text;
    int32_t start = GroupStart(i);
    if (start < 0)
        return text;
    text.Assign("");
    text.Append(subject_ + start, GroupEnd(i) - start);
    return text;
}

// ---- RegexReplace and TSearchReplace
// -------------------------------------------------------------------------

TStr RegexReplace(const char* subject, const char* pattern, const char* templ, int32_t& count,
                  int32_t flags) {
    if (!subject)
        subject = "";
    if (!templ)
        templ = "";
    TRegEx re;
    re.SetPattern(pattern, flags);
    re.SetSubject(subject);
    count = 0;
    std::string result;
    auto append = [&result](const char* p, size_t n) {
        if (n > kResultLimit - result.size())
            throw OERegEx("Result of search&replace longer than 64 MiB");
        result.append(p, n);
    };

    size_t copied = 0; // the result holds the subject's text up to here
    bool found = re.Match();
    while (found) {
        ++count;
        size_t start = static_cast<size_t>(re.GroupStart(0));
        if (start > copied)
            append(subject + copied, start - copied);
        for (const char* t = templ; *t; ++t) {
            if (*t == '$' && t[1] >= '0' && t[1] <= '9') {
                int g = t[1] - '0';
                int32_t gs = re.GroupStart(g);
                if (gs >= 0)
                    append(subject + gs, static_cast<size_t>(re.GroupEnd(g) - gs));
                ++t;
            } else if (*t == '$' && t[1] == '$') {
                append("$", 1);
                ++t;
            } else if (*t == '$') {
                append(t, 1); // a lone '$' stays, and what follows it is read normally
            } else {
                size_t run = std::strcspn(t, "$"); // plain text up to the next '$' in one piece
                append(t, run);
                t += run - 1;
            }
        }
        size_t end = static_cast<size_t>(re.GroupEnd(0));
        if (end > copied)
            copied = end;
        if (flags & kRegexFirstOnly)
            break;
        found = re.Match();
    }
    append(subject + copied, std::strlen(subject + copied));
    return TStr(result.c_str());
}

void TSearchReplace::SetPart(const char* text) {
    if (!text)
        text = "";
    if (pattern_.IsNull())
        pattern_.Assign(text);
    else if (replacement_.IsNull())
        replacement_.Assign(text);
    else
        throw OERegEx("Unexpected / in search&replace action (1)");
}

int32_t TSearchReplace::Apply(TStr& subject) const {
    int32_t count = 0;
    TStr result = RegexReplace(subject.c_str(), pattern_.c_str(), replacement_.c_str(), count, flags_);
    subject.Swap(result);
    return count;
}
