/*
 * Turns report text into tokens and back into canonical text. Split cuts the text at newlines and
 * passes each piece to Tokenize, which picks a branch by the first character of a token and calls
 * ReadString for quoted text. QuoteReportString is the inverse of ReadString, and
 * NormaliseReportText combines both directions. The lexer keeps no state between calls apart from
 * the source name used in messages.
 */
#include "tools/TReportLexer.h"

#include <cstring>

#include "platform/AsciiCase.h"
#include "tools/TExReportSource.h"

bool IsReportIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsReportDigit(char c) {
    return c >= '0' && c <= '9';
}
// The dot is part of names, so RETURN.VALUE is a single token, but a name cannot begin with one.
bool IsReportIdentChar(char c) {
    return IsReportIdentStart(c) || IsReportDigit(c) || c == '.';
}

std::vector<TReportLine> TReportLexer::Split(const std::string& text) const {
    std::vector<TReportLine> lines;
    size_t pos = 0;
    int number = 0;
    // The bound is inclusive so that a last line without a newline is still read. After it pos
    // becomes size + 1, which ends the loop; a text ending in a newline just yields one more empty
    // line, dropped below.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        ++number;
        TReportLine line{number, Tokenize(text.substr(pos, end - pos), number)};
        if (!line.toks.empty())
            lines.push_back(std::move(line));
        pos = end + 1;
    }
    return lines;
}

std::vector<TReportToken> TReportLexer::Tokenize(const std::string& s, int line) const {
    std::vector<TReportToken> toks;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        // Skipping '\r' lets lines ending in CR LF read the same as those ending in LF.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            // Blanks separate tokens but leave no trace, so indentation carries no meaning.
            ++i;
        } else if (c == ';') {
            // A ';' inside a string never gets here, because ReadString has consumed it.
            break;
        } else if (c == '"') {
            toks.push_back({TReportTokenKind::String, ReadString(s, i, line)});
        } else if (c == '#') {
            size_t j = i + 1;
            if (j < s.size() && (s[j] == '-' || s[j] == '+'))
                ++j;
            size_t digits = j;
            while (j < s.size() && IsReportDigit(s[j]))
                ++j;
            if (j == digits)
                Fail(line, "'#' must be followed by a number");
            // The token keeps the sign and digits without the '#': "#-1" becomes "-1".
            toks.push_back({TReportTokenKind::Raw, s.substr(i + 1, j - i - 1)});
            i = j;
        } else if (IsReportDigit(c) ||
                   ((c == '-' || c == '+') && i + 1 < s.size() &&
                    (IsReportDigit(s[i + 1]) || s[i + 1] == '.' || s.compare(i + 1, 3, "inf") == 0))) {
            size_t j = i + 1;
            // For a signed number the prefix is looked for after the sign.
            bool hex = s.compare(IsReportDigit(c) ? i : i + 1, 2, "0x") == 0 ||
                       s.compare(IsReportDigit(c) ? i : i + 1, 2, "0X") == 0;
            while (j < s.size()) {
                char d = s[j];
                // A sign continues the number only after an exponent letter, so "1e+5" is one
                // token. In hexadecimal 'e' is a digit, so "0x1e+5" splits into "0x1e" and "+5".
                // Malformed numbers such as "12ab" are also kept whole; the digits are not checked
                // at this stage.
                if (IsReportIdentChar(d) ||
                    (!hex && (d == '+' || d == '-') && (s[j - 1] == 'e' || s[j - 1] == 'E')))
                    ++j;
                else
                    break;
            }
            toks.push_back({TReportTokenKind::Number, s.substr(i, j - i)});
            i = j;
        } else if (IsReportIdentStart(c)) {
            size_t j = i;
            while (j < s.size() && IsReportIdentChar(s[j]))
                ++j;
            toks.push_back({TReportTokenKind::Ident, s.substr(i, j - i)});
            i = j;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '>') {
            toks.push_back({TReportTokenKind::Punct, "->"});
            i += 2;
        } else if (std::strchr(":=(),&", c)) {
            toks.push_back({TReportTokenKind::Punct, std::string(1, c)});
            ++i;
        } else {
            Fail(line, std::string("unexpected character '") + c + "'");
        }
    }
    return toks;
}

void TReportLexer::Fail(int line, const std::string& what) const {
    throw TExReportSource(source_, line, what);
}

// Enters with i on the opening quote and leaves it just past the closing one, where Tokenize goes
// on. Strings cannot span lines, because Split has already cut at the newline.
std::string TReportLexer::ReadString(const std::string& s, size_t& i, int line) const {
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
            // Both positions are bounds-checked first, so a text that stops after "\x4" fails
            // cleanly.
            int h = i < s.size() ? AsciiHexDigit(s[i]) : -1;
            int l = i + 1 < s.size() ? AsciiHexDigit(s[i + 1]) : -1;
            if (h < 0 || l < 0)
                Fail(line, "'\\x' must be followed by two hexadecimal digits");
            // Exactly two digits are taken: "\x41" gives 4 * 16 + 1 = 65, the letter A, and a
            // third digit would be ordinary text.
            out += static_cast<char>(h * 16 + l);
            i += 2;
            break;
        }
        default:
            Fail(line, std::string("unknown escape '\\") + e + "' in a string");
        }
    }
}

std::string QuoteReportString(const std::string& bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char ch : bytes) {
        // Without the unsigned conversion, bytes from 0x80 up could be negative and index outside
        // kHex.
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        // A newline has to be escaped, since a raw one would end the line for Split.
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
            // Control and non-ASCII bytes are written in hexadecimal, which keeps the output plain
            // ASCII: byte 0xE9 becomes \xe9.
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
    if (word.empty() || !IsReportIdentStart(word[0]))
        return false;
    for (char c : word)
        if (!IsReportIdentChar(c))
            return false;
    return true;
}

std::string NormaliseReportText(const std::string& text) {
    TReportLexer lexer("<text>");
    std::string out;
    for (const TReportLine& l : lexer.Split(text)) {
        for (size_t i = 0; i < l.toks.size(); ++i) {
            if (i)
                out += ' ';
            const TReportToken& t = l.toks[i];
            // Strings and raw numbers lost their quotes or '#' in the token, so these are put
            // back; otherwise "#3" and "3" would compare as equal.
            out += t.kind == TReportTokenKind::String ? QuoteReportString(t.text)
                   : t.kind == TReportTokenKind::Raw  ? "#" + t.text
                                                      : t.text;
        }
        out += '\n';
    }
    return out;
}
