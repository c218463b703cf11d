/*
 * Joins the name to its folder as one text, splits that at '/' into a stack of parts and spells
 * the stack out again; out is assigned last, so a failure leaves it alone.
 */
#include "core/AbsolutePath.h"

#include <string>
#include <unistd.h>
#include <vector>

bool AbsolutePath(TStr& out, const char* name, const char* base) {
    if (!name || !*name)
        return false;
    std::string joined;
    if (name[0] != '/') {
        if (base) {
            joined = base;
        } else {
            std::vector<char> cwd(AbsolutePathMaxLength + 2);
            if (!getcwd(cwd.data(), cwd.size()))
                return false;
            joined = cwd.data();
        }
        joined += '/';
    }
    joined += name;

    std::vector<std::string> parts;
    size_t start = 0;
    // The <= admits a last empty part after a trailing '/', which is dropped like those between
    // doubled separators.
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos)
            end = joined.size();
        std::string part = joined.substr(start, end - start);
        if (part == "..") {
            // At the root there is nothing to remove, so "/../a" gives "/a".
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += "/" + part;
    if (result.empty())
        result = "/";
    if (result.size() > static_cast<size_t>(AbsolutePathMaxLength))
        return false;
    out = result.c_str();
    return true;
}
