#include "core/RegistryString.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "platform/WinError.h"
#include "platform/WinRegistry.h"
#include "tests/support/ScopedConfigHome.h"

namespace {

// Points the registry at an empty configuration folder for the test's duration.
class RegistryString : public testing::Test {
protected:
    ScopedConfigHome config_;
};

const char* const Recent = "Software\\Orvex\\Orvex2\\Recent File List";

TEST_F(RegistryString, RoundTrip) {
    struct Case {
        const char* name;
        TStr text;
        const char* readBack;
        bool readsNull;
    } cases[] = {
        {"File1", TStr("/home/u/reports/a b.qdf"), "/home/u/reports/a b.qdf", false},
        {"File2", TStr("C:\\x\\\xe8.qdf"), "C:\\x\\\xe8.qdf", false}, // Windows-1252 bytes stay bytes
        {"File3", TStr(""), "", false},
        {"File4", TStr(), "", false}, // the null string stores 0 bytes and reads back as an empty text
    };
    for (const Case& c : cases)
        ASSERT_TRUE(WriteRegistryString(Recent, c.name, c.text)) << c.name;
    for (const Case& c : cases) {
        TStr read = ReadRegistryString(Recent, c.name);
        EXPECT_FALSE(read.IsNull()) << c.name;
        EXPECT_STREQ(read.c_str(), c.readBack) << c.name;
    }
}

TEST_F(RegistryString, MissingKeyOrValueReadsNull) {
    EXPECT_TRUE(ReadRegistryString(Recent, "File1").IsNull());
    ASSERT_TRUE(WriteRegistryString(Recent, "File1", "x"));
    EXPECT_TRUE(ReadRegistryString(Recent, "File9").IsNull());
    EXPECT_TRUE(ReadRegistryString("Software\\Other", "File1").IsNull());
}

// Only REG_BINARY values are recent-file entries; a text value under the same name is skipped.
TEST_F(RegistryString, NonBinaryValueIsSkipped) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, Recent, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "File1", 0, REG_SZ, reinterpret_cast<const BYTE*>("text"), 5),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_TRUE(ReadRegistryString(Recent, "File1").IsNull());
}

// A text is at most TStr::MaxStoredLength bytes: a longer value (written by hand or by another program)
// is refused rather than read into a text that could not be stored again.
TEST_F(RegistryString, ValueLongerThanATextIsRefused) {
    const std::string longest(TStr::MaxStoredLength, 'a');
    ASSERT_TRUE(WriteRegistryString(Recent, "File1", TStr(longest.c_str())));
    ASSERT_TRUE(WriteRegistryString(Recent, "File2", TStr((longest + "b").c_str())));
    EXPECT_EQ(ReadRegistryString(Recent, "File1").Length(), TStr::MaxStoredLength);
    EXPECT_TRUE(ReadRegistryString(Recent, "File2").IsNull());
}

TEST_F(RegistryString, DeletedValueReadsNull) {
    EXPECT_TRUE(DeleteRegistryString(Recent, "File1")); // no key yet: nothing to delete
    ASSERT_TRUE(WriteRegistryString(Recent, "File1", "a.qdf"));
    ASSERT_TRUE(WriteRegistryString(Recent, "File2", "b.qdf"));
    EXPECT_TRUE(DeleteRegistryString(Recent, "File1"));
    EXPECT_TRUE(DeleteRegistryString(Recent, "File1")); // already gone
    EXPECT_TRUE(ReadRegistryString(Recent, "File1").IsNull());
    EXPECT_STREQ(ReadRegistryString(Recent, "File2").c_str(), "b.qdf");
}

TEST_F(RegistryString, FailedWriteReportsFalse) {
    // A plain file where the configuration folder should be: nothing can be created under it.
    std::ofstream(config_.Path() + "/orvex") << "x";
    EXPECT_FALSE(WriteRegistryString(Recent, "File1", "a.qdf"));
    EXPECT_TRUE(ReadRegistryString(Recent, "File1").IsNull());
}

} // namespace
