/*
 * Takes TWinFile through the states closed, open, failed and opened again, against files in a
 * temporary folder made by each test that needs one. Open's outcome is read back through IsOpen,
 * and a failure's reason through LastErrorText straight after the call. Reads are judged by the
 * count they return, which is 0 on a closed file, at the end of the file and for a negative
 * length.
 */
#include "core/TWinFile.h"

#include <gtest/gtest.h>
#include <string>

#include "core/Win32ErrorText.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(TWinFile, StartsClosed) {
    TWinFile f;
    EXPECT_FALSE(f.IsOpen());
    EXPECT_TRUE(f.Name().IsNull());
    char c;
    EXPECT_EQ(f.Read(&c, 1), 0);
}

TEST(TWinFile, OpenReadClose) {
    TempFolder dir;
    // Six bytes go in, so the reads below return 4, then 2 of the 16 asked for, then 0.
    dir.Write("a.rtf", std::string("{\\rtf}"));
    TWinFile f;
    f.Open(dir.File("a.rtf").c_str(),
           TWinFile::ModeOpenExisting | TWinFile::ModeRead | TWinFile::ModeShareRead);
    ASSERT_TRUE(f.IsOpen()) << LastErrorText();
    EXPECT_STREQ(f.Name().c_str(), dir.File("a.rtf").c_str());
    char buf[16];
    EXPECT_EQ(f.Read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "{\\rt");
    EXPECT_EQ(f.Read(buf, 16), 2); // what is left
    EXPECT_EQ(f.Read(buf, 16), 0);
    EXPECT_EQ(f.Read(buf, -5), 0);
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_TRUE(f.Name().IsNull());
}

TEST(TWinFile, FailedOpenKeepsTheNameAndTheReason) {
    TempFolder dir;
    TWinFile f;
    std::string name = dir.File("missing.rtf");
    f.Open(name.c_str(), TWinFile::ModeOpenExisting | TWinFile::ModeRead);
    EXPECT_FALSE(f.IsOpen());
    // Unlike Close, which leaves the name null, a failed open keeps it.
    EXPECT_STREQ(f.Name().c_str(), name.c_str());
    EXPECT_STREQ(LastErrorText(), "ERROR_FILE_NOT_FOUND: The system cannot find the file specified.");
}

TEST(TWinFile, ModeWithoutAccessBitsOpensForReadAndWrite) {
    TempFolder dir;
    TWinFile f;
    f.Open(dir.File("new").c_str(), TWinFile::ModeCreateNew); // neither bit: read and write
    ASSERT_TRUE(f.IsOpen());
    char c;
    EXPECT_EQ(f.Read(&c, 1), 0); // readable, and empty
    // Opening again closes the first handle before creating: CREATE_NEW now fails on the existing file.
    f.Open(dir.File("new").c_str(), TWinFile::ModeCreateNew);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_STREQ(LastErrorText(), "ERROR_FILE_EXISTS: The file exists.");
}

} // namespace
