// The general built-ins: traces, the report log, node description, texts, numbers, regular expressions,
// operating-system commands, files written by name and the global keys.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "core/ReportPath.h"
#include "core/TKeyTable.h"
#include "core/TRegEx.h"
#include "core/TStr.h"
#include "core/TraceState.h"
#include "engine/SysArgs.h"
#include "engine/SysGlobals.h"
#include "engine/SysHandlers.h"
#include "engine/SysText.h"
#include "platform/RegularFile.h"
#include "qdl/TExQdl.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClass.h"
#include "qdl/TSysCallArgs.h"

namespace {

TStr PrintForm(const TValue& v) {
    TStr text("");
    TStrStream out(&text);
    v.Print(out);
    return text;
}

TStr Slice(const TStr& s, int32_t from, int32_t n) {
    TStr out("");
    out.Append(s.c_str() + from, n);
    return out;
}

// StrLeft / StrRight: the first or last n bytes (the whole text when it is shorter). The null string gives
// the empty text without reading n.
void TakeEnd(TEnvironment& env, bool last, const char* negativeMessage) {
    TSysArgs a(env);
    const TStr& s = a.String(0);
    if (s.IsNull())
        return a.ResultText("");
    int32_t n = a.Int(1);
    if (n < 0)
        throw TExSysCallError(negativeMessage);
    const int32_t len = s.Length();
    n = std::min(n, len);
    a.Result(TValue(Slice(s, last ? len - n : 0, n)));
}

// StrMid / StrReplace: a position and a count from arguments first and first + 1, each rejected below 0.
// False when the position is at or beyond the end of a text of len bytes; otherwise n is cut to what
// the text holds from pos on, so a slice never reaches past the text.
bool SpanInText(TSysArgs& a, int32_t first, const char* negativeMessage, int32_t len, int32_t& pos,
                int32_t& n) {
    pos = a.Int(first);
    n = a.Int(first + 1);
    if (pos < 0 || n < 0)
        throw TExSysCallError(negativeMessage);
    if (pos >= len)
        return false;
    n = std::min(n, len - pos);
    return true;
}

} // namespace

// Its signature promises a Numeric, so callers that assign the result get 0 rather than an empty slot.
void SysProva(TEnvironment& env) {
    TSysArgs a(env);
    a.ResultNumber(0);
}

void SysPrintHandle(TEnvironment& env) {
    TSysArgs a(env);
    if (!PlaceLog)
        return;
    *PlaceLog << "QDL PRINT [" << a.Any(0) << "]" << std::endl;
}

void SysTracePlace(TEnvironment& env) {
    TSysArgs a(env);
    if (!PlaceLog)
        return;
    *PlaceLog << a.Get(0, BasicType::String) << std::endl;
}

void SysLog(TEnvironment& env) {
    TSysArgs a(env);
    if (!IsRuntimeLogOn())
        return;
    const char* text = a.Text(0);
    TStr path = ResolveReportPath("orvex.log");
    FILE* f = OpenRegularStream(path.c_str(), "ab"); // never waits on a FIFO
    if (!f)
        return;
    std::fputs(text, f);
    std::fputc('\n', f);
    std::fclose(f);
}

void SysObjDesc(TEnvironment& env) {
    TSysArgs a(env);
    TNode& node = a.Node();
    TStr text("");
    text.Stream() << "UniqId:" << node.uniqueId << " Class:" << node.Class()->name;
    a.Result(TValue(text));
}

void SysStr(TEnvironment& env) {
    TSysArgs a(env);
    a.Result(TValue(PrintForm(a.Any(0))));
}

void SysStrLeft(TEnvironment& env) {
    TakeEnd(env, false, "In StrLeft values <0 are not allowed!");
}

// A negative count is rejected as its siblings reject theirs.
void SysStrRight(TEnvironment& env) {
    TakeEnd(env, true, "In StrRight values <0 are not allowed!");
}

void SysStrMid(TEnvironment& env) {
    TSysArgs a(env);
    const TStr& s = a.String(0);
    if (s.IsNull())
        return a.ResultText("");
    int32_t pos = 0;
    int32_t n = 0;
    if (!SpanInText(a, 1, "In StrMid values <0 are not allowed!", s.Length(), pos, n))
        return a.ResultText("");
    a.Result(TValue(Slice(s, pos, n)));
}

void SysStrLen(TEnvironment& env) {
    TSysArgs a(env);
    a.ResultNumber(a.String(0).Length());
}

void SysStrUpper(TEnvironment& env) {
    TSysArgs a(env);
    TStr& s = a.String(0);
    if (!s.IsNull())
        s = AsciiUpperCopy(s.c_str());
}

void SysStrLower(TEnvironment& env) {
    TSysArgs a(env);
    TStr& s = a.String(0);
    if (!s.IsNull())
        s = AsciiLowerCopy(s.c_str());
}

void SysStrFind(TEnvironment& env) {
    TSysArgs a(env);
    TStr text = AsciiLowerCopy(a.Text(0));
    TStr what = AsciiLowerCopy(a.Text(1));
    const char* hit = std::strstr(text.c_str(), what.c_str());
    a.ResultNumber(hit ? static_cast<double>(hit - text.c_str()) : -1.0);
}

void SysStrReplace(TEnvironment& env) {
    TSysArgs a(env);
    TStr& text = a.String(0);
    const char* with = a.Text(1);
    int32_t pos = 0;
    int32_t n = 0;
    if (!SpanInText(a, 2, "In StrFind values <0 are not allowed!", text.Length(), pos, n))
        return;
    TStr out("");
    out.Append(text.c_str(), pos);
    out.Append(with);
    out.Append(text.c_str() + pos + n);
    text = out;
}

void SysVal(TEnvironment& env) {
    TSysArgs a(env);
    a.ResultNumber(ParseReportNumber(a.Text(0)));
}

void SysCInt(TEnvironment& env) {
    TSysArgs a(env);
    a.ResultNumber(a.Int(0));
}

void SysMod(TEnvironment& env) {
    TSysArgs a(env);
    int32_t x = a.Int(0);
    int32_t y = a.Int(1);
    if (y == 0)
        throw TExSysCallError("Instruction 'Mod' called with divisor set to zero");
    // INT32_MIN % -1 traps on the hardware; the remainder by -1 is always 0.
    a.ResultNumber(y == -1 ? 0 : x % y);
}

void SysChr(TEnvironment& env) {
    TSysArgs a(env);
    char text[2] = {static_cast<char>(static_cast<uint32_t>(a.Int(0)) & 0xFFu), 0};
    a.ResultText(text);
}

void SysAsc(TEnvironment& env) {
    TSysArgs a(env);
    a.ResultNumber(static_cast<signed char>(a.Text(0)[0]));
}

void SysLTrim(TEnvironment& env) {
    TSysArgs a(env);
    a.Result(TValue(TrimText(a.Text(0), true, false)));
}

void SysRTrim(TEnvironment& env) {
    TSysArgs a(env);
    a.Result(TValue(TrimText(a.Text(0), false, true)));
}

void SysTrim(TEnvironment& env) {
    TSysArgs a(env);
    a.Result(TValue(TrimText(a.Text(0), true, true)));
}

void SysRegSub(TEnvironment& env) {
    TSysArgs a(env);
    TStr text = a.String(0);
    const char* pattern = a.Text(1);
    const char* replacement = a.Text(2);
    int32_t mode = a.Int(3);
    // Only the single flags are recognised; combinations mean no flag at all.
    int32_t flags = (mode == 1 || mode == 2 || mode == 4 || mode == 8 || mode == 16) ? mode : 0;
    TSearchReplace action(flags);
    action.SetPart(pattern);
    action.SetPart(replacement);
    action.Apply(text);
    a.Result(TValue(text));
}

void SysSystem(TEnvironment& env) {
    TSysArgs a(env);
    a.ResultNumber(RunShellCommand(a.Text(0)));
}

void SysWriteOnFile(TEnvironment& env) {
    TSysArgs a(env);
    const char* name = a.Text(0);
    TStr text = PrintForm(a.Any(1));
    int32_t mode = a.Int(2);
    TStr path = ResolveReportPath(name);
    // The report names the file: the one non-blocking open refuses a FIFO, folder or device at once.
    FILE* f = OpenRegularStream(path.c_str(), (mode & 1) ? "ab" : "wb");
    if (!f)
        return;
    std::fputs(text.c_str(), f);
    if (mode & 2) {
        std::fputc('\n', f);
        std::fflush(f);
    }
    std::fclose(f);
}

void SysGlobalSet(TEnvironment& env) {
    TSysArgs a(env);
    const char* key = a.Text(0);
    const char* value = a.Text(1);
    RootGlobals(a.Node()).Set(key, value);
}

void SysGlobalGet(TEnvironment& env) {
    TSysArgs a(env);
    a.ResultText(RootGlobals(a.Node()).Get(a.Text(0)));
}
