// The QDL machine against Lua 5.4 on the same five programs (a numeric loop, a loop over an expression of
// several operators, string building, a method called a million times, recursive fib(25)): each QDL
// program runs as a node method of a report made from programs.qdt, each Lua program in lua5.4; both
// results and times are printed side by side with the ratio QDL / Lua and the ratio each is held to. Both
// sides count processor time of their own process (the Lua scripts take os.clock()), so other work on the
// machine stretches them less than it would stretch wall-clock times.
//
//     qdl_vs_lua PROGRAMS_DIR [LUA]      (LUA defaults to lua5.4)
#include <stdlib.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "core/OEBase.h"
#include "core/TExBase.h"
#include "tests/support/ToolRun.h"
#include "tools/TTestReport.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Processor time used by this process so far, in seconds.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qdl_vs_lua PROGRAMS_DIR [LUA]\n");
        return 2;
    }
    char* absolute = realpath(argv[1], nullptr); // the report makes its own folder current
    if (!absolute) {
        std::fprintf(stderr, "no folder %s\n", argv[1]);
        return 2;
    }
    const std::string dir = absolute;
    free(absolute);
    const std::string lua = argc > 2 ? argv[2] : "lua5.4";
    const struct {
        const char* method;
        const char* script;
        double target; // the ratio QDL / Lua the machine is held to
        bool below;    // the ratio must stay below the target (else: at most the target)
    } programs[] = {{"Loop", "loop.lua", 2.0, false},
                    {"Expr", "expr.lua", 2.0, false},
                    {"Strings", "strings.lua", 1.0, true},
                    {"Calls", "calls.lua", 3.0, false},
                    {"Fibonacci", "fib.lua", 3.0, false}};

    TTestReport report(ReadText(dir + "/programs.qdt"));
    std::printf("%-10s %12s %12s %10s %15s   %s\n", "program", "QDL s", "Lua s", "QDL/Lua", "target",
                "results (QDL, Lua)");
    for (const auto& p : programs) {
        const double start = CpuSeconds();
        try {
            report.RunNodeMethod(report.Root(), p.method);
        } catch (const TExBase& e) {
            std::printf("%-10s failed: %s\n", p.method, e.Text().c_str());
            continue;
        }
        const double qdl = CpuSeconds() - start;
        std::string qdlResult = ReadText(report.Folder() + "/result.txt");
        while (!qdlResult.empty() && (qdlResult.back() == '\n' || qdlResult.back() == '\r'))
            qdlResult.pop_back();

        TToolResult run = RunTool(lua + " " + ShellQuote(dir + "/" + p.script));
        double luaSeconds = -1;
        char luaResult[64] = "?";
        if (run.status != 0 || std::sscanf(run.output.c_str(), "%lf %63s", &luaSeconds, luaResult) != 2) {
            std::printf("%-10s %12.4f %12s %10s   %s, (%s failed)\n", p.method, qdl, "-", "-",
                        qdlResult.c_str(), lua.c_str());
            continue;
        }
        const double ratio = luaSeconds > 0 ? qdl / luaSeconds : 0.0;
        const bool met = luaSeconds > 0 && (p.below ? ratio < p.target : ratio <= p.target);
        char target[32];
        std::snprintf(target, sizeof target, "%s%.1fx %s", p.below ? "<" : "<=", p.target,
                      met ? "met" : "missed");
        std::printf("%-10s %12.4f %12.4f %9.2fx %15s   %s, %s\n", p.method, qdl, luaSeconds, ratio, target,
                    qdlResult.c_str(), luaResult);
    }
    return 0;
}
