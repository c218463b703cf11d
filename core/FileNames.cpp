/*
 * Works on pointers into the caller's text: LastPart finds where the last path part starts,
 * LastDot searches backwards from the end but not past that start, and the range between them is
 * copied out. Results are built in a separate TStr and swapped in at the end, which is what lets
 * source and destination be the same string.
 */
#include "core/FileNames.h"

#include <cstring>

namespace {

// The start of the last path part of path.
const char* LastPart(const char* path) {
    const char* part = path;
    for (const char* p = path; *p; ++p)
        if (IsPathSeparator(*p))
            part = p + 1;
    return part;
}

// The last '.' of the part [part, end), or nullptr.
const char* LastDot(const char* part, const char* end) {
    for (const char* p = end; p > part;)
        if (*--p == '.')
            return p;
    // The search stops at the part's start, so the dot in "a.b/c" is not taken for an extension. A
    // leading dot does count: ".profile" is all extension.
    return nullptr;
}

// Assigns [begin, end) through a temporary, because the range may lie inside out's own buffer.
void AssignRange(TStr& out, const char* begin, const char* end) {
    TStr result("");
    result.Append(begin, int(end - begin));
    out.Swap(result);
}

} // namespace

bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

void FileExtension(TStr& out, const char* path) {
    path = path ? path : "";
    const char* end = path + std::strlen(path);
    if (const char* dot = LastDot(LastPart(path), end)) {
        AssignRange(out, dot, end);
    } else {
        // A default TStr is the null string, which callers can tell from the "" that AssignRange
        // gives for an empty range.
        TStr none;
        out.Swap(none);
    }
}

void FileName(TStr& out, const char* path, bool keepExtension) {
    path = path ? path : "";
    const char* part = LastPart(path);
    const char* end = part + std::strlen(part);
    if (!keepExtension)
        if (const char* dot = LastDot(part, end))
            end = dot;
    AssignRange(out, part, end);
}

void FileDirectory(TStr& out, const char* path) {
    path = path ? path : "";
    AssignRange(out, path, LastPart(path));
}

void ChangeFileExt(TStr& path, const char* extension, bool nameOnly) {
    TStr result;
    if (nameOnly)
        FileName(result, path.c_str(), true);
    else
        result = path;
    const char* text = result.c_str();
    const char* end = text + std::strlen(text);
    if (const char* dot = LastDot(LastPart(text), end))
        end = dot;
    // The dot is added even for a null or empty extension: "a.txt" becomes "a.". Since path is
    // swapped only at the end, extension may point into its text.
    TStr changed("");
    changed.Append(text, int(end - text));
    changed.AppendChar('.');
    if (extension) {
        if (*extension == '.')
            ++extension;
        changed.Append(extension);
    }
    path.Swap(changed);
}
