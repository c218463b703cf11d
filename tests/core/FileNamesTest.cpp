/*
 * Checks how a path is cut into directory, name and extension, and how an extension is replaced.
 * The last slash or backslash ends the directory, and the last dot after it starts the extension.
 * Two tables hold the ordinary rules; the cases after them cover an output string that also
 * supplies the input, and null texts.
 */
#include "core/FileNames.h"

#include <gtest/gtest.h>

namespace {

// In a consistent row, directory plus nameWithExtension gives the path back, and
// nameWithoutExtension plus extension gives nameWithExtension.
struct SplitCase {
    const char* path;
    const char* extension; // nullptr: none (the null string)
    const char* nameWithExtension;
    const char* nameWithoutExtension;
    const char* directory;
};

// Windows-style names from reports and Linux paths split alike; ':' is an ordinary character.
const SplitCase splitCases[] = {
    {"C:\\a\\b.txt", ".txt", "b.txt", "b", "C:\\a\\"},
    {"C:\\dir.x\\file", nullptr, "file", "file", "C:\\dir.x\\"},
    {"file.tar.gz", ".gz", "file.tar.gz", "file.tar", ""},
    {"name", nullptr, "name", "name", ""},
    {"", nullptr, "", "", ""},
    {"b.txt", ".txt", "b.txt", "b", ""},
    {"D:x.y", ".y", "D:x.y", "D:x", ""}, // no drive letters here
    {"/home/u/report.qdf", ".qdf", "report.qdf", "report", "/home/u/"},
    {"/home/u.v/report", nullptr, "report", "report", "/home/u.v/"},
    {"reports/a:b.qdf", ".qdf", "a:b.qdf", "a:b", "reports/"},
    {"mixed\\sub/x.rtf", ".rtf", "x.rtf", "x", "mixed\\sub/"},
    {"/tmp/dir/", nullptr, "", "", "/tmp/dir/"},
    {"/", nullptr, "", "", "/"},
    {"trailing.", ".", "trailing.", "trailing", ""},
};

TEST(FileNames, SplitTable) {
    for (const SplitCase& c : splitCases) {
        TStr ext, named, bare, dir;
        FileExtension(ext, c.path);
        FileName(named, c.path, true);
        FileName(bare, c.path, false);
        FileDirectory(dir, c.path);
        // No extension and an extension of just "." are different results: "name" must give the
        // null string, "trailing." must give ".". IsNull tells them apart.
        if (c.extension) {
            EXPECT_FALSE(ext.IsNull()) << c.path;
            EXPECT_STREQ(ext.c_str(), c.extension) << c.path;
        } else {
            EXPECT_TRUE(ext.IsNull()) << c.path;
        }
        EXPECT_STREQ(named.c_str(), c.nameWithExtension) << c.path;
        EXPECT_STREQ(bare.c_str(), c.nameWithoutExtension) << c.path;
        EXPECT_STREQ(dir.c_str(), c.directory) << c.path;
    }
}

TEST(FileNames, ChangeFileExtTable) {
    // The new extension may come with or without its dot: "pdf" and ".pdf" both give "b.pdf". One
    // extension is replaced, so "r.tar.gz" becomes "r.tar.pdf", and nameOnly drops the directory
    // from the result.
    struct Case {
        const char* path;
        const char* extension;
        bool nameOnly;
        const char* result;
    } cases[] = {
        {"C:\\a\\b.txt", ".pdf", false, "C:\\a\\b.pdf"},
        {"C:\\a\\b.txt", ".pdf", true, "b.pdf"},
        {"C:\\a.d\\b", "pdf", false, "C:\\a.d\\b.pdf"},
        {"/home/u/r.qdf", "pdf", false, "/home/u/r.pdf"},
        {"/home/u.v/r", ".pdf", true, "r.pdf"},
        {"r.tar.gz", "pdf", false, "r.tar.pdf"},
        {"", "pdf", false, ".pdf"},
    };
    for (const Case& c : cases) {
        TStr path(c.path);
        ChangeFileExt(path, c.extension, c.nameOnly);
        EXPECT_STREQ(path.c_str(), c.result) << c.path;
    }
}

// Callers pass the output string's own text as the path.
TEST(FileNames, OutputMayBeThePathItself) {
    // Writing to s can overwrite or free the text the path points to, so each function must finish
    // with its input before it changes the output. s is set again before each call because the
    // last one replaced it.
    TStr s("/a/b.c/name.ext");
    FileName(s, s.c_str(), false);
    EXPECT_STREQ(s.c_str(), "name");
    s = "/a/b.c/name.ext";
    FileDirectory(s, s.c_str());
    EXPECT_STREQ(s.c_str(), "/a/b.c/");
    s = "/a/b.c/name.ext";
    FileExtension(s, s.c_str());
    EXPECT_STREQ(s.c_str(), ".ext");
    s = "/a/b.c/name.ext";
    // Offset 7 skips "/a/b.c/", so the extension is "name.ext"; it has no leading dot, so one is
    // put between it and the bare name "name".
    ChangeFileExt(s, s.c_str() + 7, true); // the extension text lies inside the path, too
    EXPECT_STREQ(s.c_str(), "name.name.ext");
}

TEST(FileNames, NullTextsReadAsEmpty) {
    TStr out("x");
    FileName(out, nullptr, true);
    EXPECT_STREQ(out.c_str(), "");
    FileExtension(out, nullptr);
    EXPECT_TRUE(out.IsNull());
    TStr path;
    // Both texts count as empty, yet the dot is still added.
    ChangeFileExt(path, nullptr, false);
    EXPECT_STREQ(path.c_str(), ".");
}

} // namespace
