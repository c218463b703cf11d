// The RTF tokenizer and the interpreter's group handling.
#include "canvas/text/TRTFParser.h"

#include "canvas/text/TRTFInterpreterParser.h"
#include "core/TMemoryStream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes every token as one line: "W word param", "S c", "{", "}", "T c" (as a number), "E message".
class TTokenLog : public TRTFParser {
public:
    void OnControlWord(const TStr& word, int32_t p) override {
        log += "W " + std::string(word.c_str()) + (p == NoParameter ? "" : " " + std::to_string(p)) + "\n";
    }
    void OnControlSymbol(int c) override { log += "S " + std::string(1, char(c)) + "\n"; }
    void OnGroupStart() override { log += "{\n"; }
    void OnGroupEnd() override { log += "}\n"; }
    void OnText(int c) override { log += "T " + std::to_string(c) + "\n"; }
    void OnError(const char* m) override { log += "E " + std::string(m) + "\n"; }
    std::string log;
};

std::string Tokens(const std::string& rtf, bool* ok = nullptr) {
    TMemoryIStream in(rtf.data(), rtf.size());
    TTokenLog parser;
    const bool result = parser.Parse(&in);
    if (ok)
        *ok = result;
    return parser.log;
}

TEST(TRTFParser, Tokens) {
    struct Case {
        std::string rtf;
        std::string tokens;
    };
    const Case cases[] = {
        {"\\'e9", "T 233\n"},
        {"\\'E9x", "T 233\nT 120\n"},
        {"\\rquote s", "T 39\nT 115\n"},
        {"\\ldblquote", "W ldblquote\n"},
        // One blank after a word is eaten; a second one is text.
        {"\\b  x", "W b\nT 32\nT 120\n"},
        {"\\b1\\b0\\fs-4\\fs-x", "W b 1\nW b 0\nW fs -4\nW fs 0\nT 120\n"},
        {"\\\\\\{\\}", "T 92\nT 123\nT 125\n"},
        {"{\\*\\x}", "{\nS *\nW x\n}\n"},
        // Raw line ends, tabs and high bytes are dropped.
        {"a\r\n\tb\xe9", "T 97\nT 98\n"},
        // A backslash before a line end is a paragraph mark.
        {"a\\\r\nb\\\nc", "T 97\nW par\nT 98\nW par\nT 99\n"},
        // Parameters saturate at the int32 range instead of overflowing (the top reads as no parameter).
        {"\\fs99999999999999999999 \\li-99999999999999 \\li2147483646",
         "W fs\nW li -2147483648\nW li 2147483646\n"},
        // \bin skips its bytes unread, braces and backslashes included.
        {"\\bin4 {\\}\\x}", "W bin 4\nT 120\n}\n"},
        {"\\bin99 ab", "W bin 99\n"},
        {"\\bin ab", "W bin\nT 97\nT 98\n"},
        // A backslash at the very end ends the text.
        {"a\\", "T 97\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.rtf), c.tokens) << c.rtf;
}

TEST(TRTFParser, BadHexEscapeStopsTheReading) {
    for (const std::string rtf : {"a\\'zzb", "a\\'ezb", "a\\'e"}) {
        bool ok = true;
        EXPECT_EQ(Tokens(rtf, &ok), "T 97\nE Invalid character in 'xx sequence\n") << rtf;
        EXPECT_FALSE(ok);
    }
    bool ok = false;
    Tokens("{\\rtf1 x}", &ok);
    EXPECT_TRUE(ok);
}

TEST(TRTFParser, LongWordsAreCutButReadWhole) {
    const std::string longWord(1000, 'a');
    EXPECT_EQ(Tokens("\\" + longWord + "7 z"),
              "W " + std::string(TRTFParser::MaxWordLength, 'a') + " 7\nT 122\n");
}

// A handler that logs what reaches it and opens a child handler for the groups whose word it is told.
class TLogGroup : public TRTFInterpreterGroup {
public:
    TLogGroup(std::string name, std::string* log) : name_(std::move(name)), log_(log) {}
    void ControlWord(const TStr& w, int32_t) override { *log_ += name_ + ".W " + w.c_str() + "\n"; }
    TRTFInterpreterGroup* OpenGroup(const TStr& w, int32_t, bool starred) override {
        *log_ += name_ + ".Open " + w.c_str() + (starred ? "*" : "") + "\n";
        if (w == "skip")
            return nullptr;
        children_.push_back(std::make_unique<TLogGroup>(name_ + "/" + w.c_str(), log_));
        return children_.back().get();
    }
    bool OpenDeepGroup(const TStr& w, int32_t, bool starred) override {
        *log_ += name_ + ".Deep " + w.c_str() + (starred ? "*" : "") + "\n";
        return !(w == "skip");
    }
    void DeepControlWord(const TStr& w, int32_t) override { *log_ += name_ + ".DW " + w.c_str() + "\n"; }
    void CloseGroup() override { *log_ += name_ + ".Close\n"; }
    void Text(int c) override { *log_ += name_ + ".T " + std::string(1, char(c)) + "\n"; }
    void EndOfDocument() override { *log_ += name_ + ".End\n"; }
    void Error(const char* m) override { *log_ += name_ + ".Error " + m + "\n"; }

private:
    std::string name_;
    std::string* log_;
    std::vector<std::unique_ptr<TLogGroup>> children_;
};

std::string Interpret(const std::string& rtf) {
    std::string log;
    TLogGroup root("r", &log);
    TRTFInterpreterParser parser(&root);
    TMemoryIStream in(rtf.data(), rtf.size());
    parser.Parse(&in);
    return log;
}

TEST(TRTFInterpreterParser, GroupsAndHandlers) {
    struct Case {
        std::string rtf;
        std::string log;
    };
    const Case cases[] = {
        {"{\\a x\\b y}z", "r.Open a\nr/a.T x\nr/a.W b\nr/a.T y\nr/a.Close\nr.T z\nr.End\n"},
        // A skipped group hides everything inside it, nested groups included.
        {"{\\skip {\\a x} y}z", "r.Open skip\nr.T z\nr.End\n"},
        {"{\\*\\a x}", "r.Open a*\nr/a.T x\nr/a.Close\nr.End\n"},
        // A group that begins with text belongs to the group around it until its first word.
        {"{x\\a y}z", "r.T x\nr.Open a\nr/a.T y\nr/a.Close\nr.T z\nr.End\n"},
        // Groups without a word of their own pop nothing: the outer handler survives.
        {"{\\a {{\\b x}}y}", "r.Open a\nr/a.Open b\nr/a/b.T x\nr/a/b.Close\nr/a.T y\nr/a.Close\nr.End\n"},
        {"{}x", "r.T x\nr.End\n"},
        // Group ends with only the root left are ignored.
        {"}}x", "r.T x\nr.End\n"},
        // Errors reach the top handler and the root.
        {"{\\a \\'zz}", "r.Open a\nr/a.Error Invalid character in 'xx sequence\n"
                        "r.Error Invalid character in 'xx sequence\nr.End\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Interpret(c.rtf), c.log) << c.rtf;
}

// Past the limit a group gets no handler: it is read flat into the deepest handler kept, which decides
// by its first word whether to read it (a skipped one hides its text) and hears its later words apart.
TEST(TRTFInterpreterParser, GroupsDeeperThanTheLimitAreReadFlat) {
    const int depth = TRTFInterpreterParser::MaxDepth;
    std::string rtf;
    for (int i = 0; i < depth; ++i)
        rtf += "{\\a ";
    rtf += "{\\a x\\b y{\\skip h}{\\*\\skip h}{\\a z}}"; // one level past the limit, then two
    for (int i = 0; i < depth; ++i)
        rtf += "}";
    rtf += "w";
    const std::string log = Interpret(rtf);
    std::string deepest = "r";
    for (int i = 0; i < depth; ++i)
        deepest += "/a";
    const std::string d = deepest + ".";
    const std::string flat = d + "Deep a\n" + d + "T x\n" + d + "DW b\n" + d + "T y\n" + d + "Deep skip\n" +
                             d + "Deep skip*\n" + d + "Deep a\n" + d + "T z\n" + d + "Close\n";
    EXPECT_NE(log.find(flat), std::string::npos) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    EXPECT_EQ(log.find(".T h"), std::string::npos);
    // Every handler kept is closed once and the root reads on.
    EXPECT_EQ(log.substr(log.size() - 12), "r.T w\nr.End\n");
    size_t closes = 0;
    for (size_t at = log.find(".Close\n"); at != std::string::npos; at = log.find(".Close\n", at + 1))
        ++closes;
    EXPECT_EQ(closes, size_t(depth));
}

} // namespace
