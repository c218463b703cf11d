#include "core/ReportPath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string>

#include "platform/AsciiCase.h"

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.empty() ? "." : path.c_str(), &st) == 0;
}

// The entry of folder whose name equals want without regard to ASCII case; empty when there is none.
std::string FindCaseless(const std::string& folder, const std::string& want) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::string();
    std::string best;
    while (struct dirent* e = ::readdir(dir)) {
        if (AsciiCaseCompare(e->d_name, want.c_str()) != 0)
            continue;
        // readdir's order is arbitrary: pick the smallest so the choice does not depend on it.
        if (best.empty() || std::string(e->d_name) < best)
            best = e->d_name;
    }
    ::closedir(dir);
    return best;
}

// The name with every '\\' turned into '/'.
std::string ForwardSlashes(const char* name) {
    std::string path(name ? name : "");
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

} // namespace

std::string OutputPath(const char* name) {
    return ForwardSlashes(name);
}

TStr ResolveReportPath(const char* name) {
    if (!name)
        return TStr();
    const std::string path = ForwardSlashes(name);
    if (path.empty() || Exists(path))
        return TStr(path.c_str());

    std::string done; // the resolved part, ending in '/' when not empty
    size_t pos = 0;
    if (path[0] == '/') {
        done = "/";
        pos = 1;
    }
    bool lost = false; // once a folder is missing, nothing below it can be looked up
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        std::string candidate = done + part;
        if (!lost && !part.empty() && part != "." && part != ".." && !Exists(candidate)) {
            std::string match = FindCaseless(done, part);
            if (!match.empty())
                candidate = done + match;
            else
                lost = true;
        }
        if (slash == std::string::npos) {
            done = candidate;
            break;
        }
        done = candidate + "/";
        pos = slash + 1;
    }
    return TStr(done.c_str());
}
