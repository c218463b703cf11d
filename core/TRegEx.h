// TRegEx, RegexReplace and TSearchReplace: regular-expression search and replace over the POSIX
// functions (regcomp/regexec/regerror/regfree), for the report language's RegSub.
//
// Contract:
// - A TRegEx owns its compiled pattern; the subject text is not owned and must outlive the searches.
//   Call order: SetPattern, SetSubject, then Match repeatedly; each Match continues after the previous
//   match, stepping one character past an empty one so it is not found again.
// - '^' matches only at the true start of the subject, and in newline-sensitive mode (0x8) also at the
//   start of every line, including a line that begins exactly where a search starts.
// - Flag 0x4 (no sub-matches) still computes the whole match's position, which the searches need to go
//   on: the library never gets REG_NOSUB, and groups 1..19 then report that they did not take part.
// - Failures throw the OEBase family: OERegEx_regex for library errors, OERegEx for a misused action.
#pragma once

#include <regex.h>

#include <cstdint>
#include <ostream>

#include "core/OEBase.h"
#include "core/TStr.h"

enum : int32_t {
    kRegexBasic = 0x1,      // basic syntax (extended when clear)
    kRegexIgnoreCase = 0x2, // REG_ICASE
    kRegexNoSub = 0x4,      // no sub-match positions
    kRegexNewline = 0x8,    // REG_NEWLINE
    kRegexFirstOnly = 0x10, // replace the first match only
};

class OERegEx : public OEBase {
public:
    explicit OERegEx(const char* message) : message_(message) {}
    // The message.
    std::ostream& Print(std::ostream& os) const override;
    const TStr& Message() const { return message_; }

protected:
    OERegEx() = default;
    TStr message_;
};

class OERegEx_regex : public OERegEx {
public:
    // "Error " regerror(code) " executing " context "\n"
    OERegEx_regex(int code, const regex_t* re, const char* context);
};

class TRegEx {
public:
    static constexpr int kGroups = 20;

    TRegEx() = default;
    ~TRegEx();
    TRegEx(const TRegEx&) = delete;
    TRegEx& operator=(const TRegEx&) = delete;

    // Compiles pattern with the own flags above; throws OERegEx_regex naming the pattern on failure.
    void SetPattern(const char* pattern, int32_t flags);
    // The subject of the next searches (not copied).
    void SetSubject(const char* text);
    // Sets the subject and the pattern when given, then searches on. True when a match was found.
    bool Match(const char* subject = nullptr, const char* pattern = nullptr, int32_t flags = 0);

    // Positions in the whole subject of group i (0: the whole match), or -1.
    int32_t GroupStart(int i) const;
    int32_t GroupEnd(int i) const;
    // The text of group i, or the null string.
    TStr GroupText(int i) const;

private:
    void Free();

    bool compiled_ = false;
    int32_t offset_ = 0; // position in the subject of the text the last search ran on
    regex_t buffer_{};
    const char* searchText_ = nullptr;
    regmatch_t matches_[kGroups] = {};
    bool notAtLineStart_ = false;

    const char* subject_ = nullptr;
    size_t subjectLength_ = 0;
    int32_t flags_ = 0;
    bool searched_ = false;  // a search of this subject has run
    bool exhausted_ = false; // the last search found nothing: the subject is done
};

// Replaces the matches of pattern in subject by the expanded template: "$" and a digit gives that group
// ("" when it did not take part), "$$" one "$", any other "$" stays. count receives the replacements.
TStr RegexReplace(const char* subject, const char* pattern, const char* templ, int32_t& count, int32_t flags);

// One search-and-replace action: SetPart with the pattern, SetPart with the replacement, then Apply.
class TSearchReplace {
public:
    explicit TSearchReplace(int32_t flags = 0) : flags_(flags) {}

    // The pattern first, then the replacement; a third part throws OERegEx.
    void SetPart(const char* text);
    // subject := RegexReplace(subject, ...); returns the number of replacements.
    int32_t Apply(TStr& subject) const;

    const TStr& Pattern() const { return pattern_; }
    const TStr& Replacement() const { return replacement_; }
    int32_t Flags() const { return flags_; }
    void SetFlags(int32_t flags) { flags_ = flags; }

private:
    TStr pattern_;
    TStr replacement_;
    int32_t flags_;
};
