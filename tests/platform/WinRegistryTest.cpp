#include "platform/WinRegistry.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "platform/RegistryProvider.h"
#include "platform/WinError.h"
#include "tests/support/ScopedConfigHome.h"
#include "tests/support/TempFolder.h"

namespace {

// Every test gets its own empty configuration folder, so nothing touches the user's registry.
class WinRegistry : public testing::Test {
protected:
    // The raw text, for checks of the stored form that reading back through the calls could not
    // show.
    std::string FileText() const { return ReadWholeFile(RegistryFilePath()); }

    // Creates the key if need be, writes one value and returns the code of the step that failed,
    // or success. The handle is closed before returning, so a following Get has to open the key
    // anew.
    static LONG Set(const char* subkey, const char* name, DWORD type, const std::string& bytes) {
        HKEY key = nullptr;
        LONG rc = RegCreateKeyExA(HKEY_CURRENT_USER, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr);
        // No key was opened, so there is nothing to close.
        if (rc != ERROR_SUCCESS)
            return rc;
        rc = RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                            DWORD(bytes.size()));
        // Closed whatever the write returned; rc keeps the result of the write, not of this call.
        RegCloseKey(key);
        return rc;
    }

    // The value's type and bytes, or the failure code in rc.
    static LONG Get(const char* subkey, const char* name, DWORD* type, std::string* bytes) {
        HKEY key = nullptr;
        LONG rc = RegOpenKeyExA(HKEY_CURRENT_USER, subkey, 0, KEY_READ, &key);
        if (rc != ERROR_SUCCESS)
            return rc;
        DWORD size = 0;
        // Without a data buffer the call reports just the type and the size, for example 10 for
        // File1 below, so that the string can be sized before the second call fills it.
        rc = RegQueryValueExA(key, name, nullptr, type, nullptr, &size);
        if (rc == ERROR_SUCCESS) {
            // This also drops bytes left from an earlier Get. With size 0 the string is empty, but
            // its data() is still not null, so the second call is not another size query.
            bytes->assign(size, '\0');
            rc = RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE*>(bytes->data()), &size);
        }
        RegCloseKey(key);
        return rc;
    }

    ScopedConfigHome config_;
};

// Tests that write or compare the file directly rely on this path lying inside the fixture's
// folder.
TEST_F(WinRegistry, FileLivesUnderXdgConfigHome) {
    EXPECT_EQ(RegistryFilePath(), config_.Path() + "/orvex/registry.ini");
}

TEST_F(WinRegistry, ValuesRoundTripWithTheirBytesAndType) {
    // The length is given because a plain literal would end at the embedded zero: 8 characters,
    // the zero and 0xff make 10 bytes.
    const std::string binary("C:\\a.qdf\0\xff", 10); // embedded zero and a high byte
    ASSERT_EQ(Set("Software\\Orvex\\Recent", "File1", REG_BINARY, binary), ERROR_SUCCESS);
    // Length 4 takes in the literal's terminator, which counts as part of a REG_SZ value's data.
    ASSERT_EQ(Set("Software\\Orvex\\Recent", "Text", REG_SZ, std::string("abc", 4)), ERROR_SUCCESS);
    ASSERT_EQ(Set("Software\\Orvex\\Recent", "Empty", REG_BINARY, ""), ERROR_SUCCESS);

    DWORD type = 0;
    std::string bytes;
    ASSERT_EQ(Get("Software\\Orvex\\Recent", "File1", &type, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(bytes, binary);
    ASSERT_EQ(Get("Software\\Orvex\\Recent", "Text", &type, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ); // not taken for binary
    EXPECT_EQ(bytes, std::string("abc", 4));
    ASSERT_EQ(Get("Software\\Orvex\\Recent", "Empty", &type, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(bytes, "");

    // Stored as one readable key-file group per key.
    std::string text = FileText();
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Orvex\\Recent]"), std::string::npos) << text;
    // The number in brackets is the type, REG_BINARY being 3, and each byte follows as two
    // lowercase digits: 43 3a are "C:" and the closing 00 ff are the last two bytes.
    EXPECT_NE(text.find("File1=hex(3):433a5c612e71646600ff"), std::string::npos) << text;
}

// The second value is shorter and of another type, so a kept REG_SZ or leftover bytes of the old
// text would show.
TEST_F(WinRegistry, OverwritingReplacesBytesAndType) {
    ASSERT_EQ(Set("Software\\Orvex", "V", REG_SZ, "old text"), ERROR_SUCCESS);
    ASSERT_EQ(Set("Software\\Orvex", "V", REG_BINARY, "new"), ERROR_SUCCESS);
    DWORD type = 0;
    std::string bytes;
    ASSERT_EQ(Get("Software\\Orvex", "V", &type, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(bytes, "new");
}

TEST_F(WinRegistry, DeletedValuesAreGoneAndTheOthersStay) {
    ASSERT_EQ(Set("Software\\Orvex", "Keep", REG_BINARY, "k"), ERROR_SUCCESS);
    ASSERT_EQ(Set("Software\\Orvex", "Gone", REG_BINARY, "g"), ERROR_SUCCESS);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Orvex", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "GONE"), ERROR_SUCCESS); // found without regard to case
    EXPECT_EQ(RegDeleteValueA(key, "Gone"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    DWORD type = 0;
    std::string bytes;
    EXPECT_EQ(Get("Software\\Orvex", "Gone", &type, &bytes), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(Get("Software\\Orvex", "Keep", &type, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, "k");
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Orvex", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "Keep"), ERROR_ACCESS_DENIED); // opened for reading only
    RegCloseKey(key);
}

TEST_F(WinRegistry, NamesMatchWithoutRegardToCase) {
    ASSERT_EQ(Set("Software\\Orvex", "Recent", REG_BINARY, "x"), ERROR_SUCCESS);
    ASSERT_EQ(Set("SOFTWARE\\orvex", "RECENT", REG_BINARY, "y"), ERROR_SUCCESS);
    DWORD type = 0;
    std::string bytes;
    ASSERT_EQ(Get("software\\ORVEX", "recent", &type, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, "y");
    // One key and one value, keeping the case they were created with.
    std::string text = FileText();
    // The spelling is that of the first Set and the data that of the second, "y" being 0x79.
    // Header and value are searched as one piece, so the value must come directly below its key.
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Orvex]\nRecent=hex(3):79\n"), std::string::npos)
        << text;
}

// These names clash with the syntax of a name=value line: "=" would end the name, "[" open a
// group, "#" start a comment. The key name holds brackets and "=" as well, and the empty name is
// the key's default value.
TEST_F(WinRegistry, NamesTheKeyFileCannotCarryRoundTrip) {
    const char* names[] = {"a=b", "[x]", "#comment", " lead", "50%", "\xe9t\xe9", ""};
    // All names are written before the first is read, so two that ended up under one stored
    // spelling would overwrite each other and fail below.
    for (const char* name : names)
        ASSERT_EQ(Set("Software\\Odd [key]=1", name, REG_BINARY, name), ERROR_SUCCESS) << name;
    for (const char* name : names) {
        DWORD type = 0;
        std::string bytes;
        ASSERT_EQ(Get("Software\\Odd [key]=1", name, &type, &bytes), ERROR_SUCCESS) << name;
        EXPECT_EQ(bytes, name);
    }
}

TEST_F(WinRegistry, MissingKeysAndValuesAreNotFound) {
    DWORD type = 0;
    std::string bytes;
    EXPECT_EQ(Get("Software\\Nothing", "V", &type, &bytes), ERROR_FILE_NOT_FOUND); // no file yet
    ASSERT_EQ(Set("Software\\Orvex", "V", REG_BINARY, "x"), ERROR_SUCCESS);
    EXPECT_EQ(Get("Software\\Nothing", "V", &type, &bytes), ERROR_FILE_NOT_FOUND);
    // Here the key opens and the value query fails, while the call above already fails at the
    // open; both give the same code.
    EXPECT_EQ(Get("Software\\Orvex", "W", &type, &bytes), ERROR_FILE_NOT_FOUND);
}

TEST_F(WinRegistry, CreateReportsWhetherTheKeyIsNew) {
    HKEY key = nullptr;
    DWORD how = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, &how),
              ERROR_SUCCESS);
    EXPECT_EQ(how, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    // The empty key exists on disk: another open finds it.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\New", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // Creating a key that exists is no error; it is opened, and only the reported disposition
    // differs.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, &how),
              ERROR_SUCCESS);
    EXPECT_EQ(how, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
}

TEST_F(WinRegistry, QueryWithSmallBufferAsksForMore) {
    ASSERT_EQ(Set("Software\\Orvex", "V", REG_BINARY, "12345"), ERROR_SUCCESS);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Orvex", 0, KEY_READ, &key), ERROR_SUCCESS);
    // Zeroed so that a partial copy, which would put the character "1" in the first byte, is
    // noticed.
    BYTE buf[8] = {};
    // Goes in as the room in the buffer and comes back as the size needed, so a caller can try
    // again with 5 bytes.
    DWORD size = 3;
    EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, nullptr, buf, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(buf[0], 0); // nothing copied
    RegCloseKey(key);
}

TEST_F(WinRegistry, ReadOnlyKeyCannotBeWritten) {
    ASSERT_EQ(Set("Software\\Orvex", "V", REG_BINARY, "x"), ERROR_SUCCESS);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Orvex", 0, KEY_READ, &key), ERROR_SUCCESS);
    // The access asked for at opening decides, not the key itself: Set has just written this value
    // through a handle with full access.
    EXPECT_EQ(RegSetValueExA(key, "V", 0, REG_BINARY, reinterpret_cast<const BYTE*>("y"), 1),
              ERROR_ACCESS_DENIED);
    RegCloseKey(key);
}

TEST_F(WinRegistry, ClosedKeysFailCleanly) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Orvex", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // key still holds the old value, and nothing was opened since that could have been given the
    // same handle.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueExA(key, "V", 0, REG_BINARY, reinterpret_cast<const BYTE*>("y"), 1),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS); // predefined roots need no closing
}

TEST_F(WinRegistry, KeyRemovedWhileOpenFailsWithKeyDeleted) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Orvex", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // Replaces the file behind the open handle with one that holds just another key; the temporary
    // stream is closed at the end of the statement, so the text is on disk for the next call. Both
    // calls below must notice the change, and the query after the refused write shows that the
    // write did not bring the key back.
    std::ofstream(RegistryFilePath(), std::ios::trunc) << "[HKEY_CURRENT_USER\\Software\\Other]\n";
    EXPECT_EQ(RegSetValueExA(key, "V", 0, REG_BINARY, reinterpret_cast<const BYTE*>("y"), 1),
              ERROR_KEY_DELETED);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    RegCloseKey(key);
}

// Text that is no key file at all fails both reading and writing. A malformed value in an
// otherwise well-formed file is found when that value is read, be it a missing type, an odd number
// of digits, a character that is not hex or a type number beyond 32 bits.
TEST_F(WinRegistry, DamagedFileIsReportedAndNeverOverwritten) {
    struct Case {
        const char* what;
        const char* content;
        LONG setResult; // writing to Software\Orvex
        LONG getResult; // reading Software\Orvex / V
    } cases[] = {
        {"not a key file", "this is not [a key file\n", ERROR_BADDB, ERROR_BADDB},
        {"value without type", "[HKEY_CURRENT_USER\\Software\\Orvex]\nV=plain\n", ERROR_SUCCESS, ERROR_BADDB},
        {"odd hex digits", "[HKEY_CURRENT_USER\\Software\\Orvex]\nV=hex(3):abc\n", ERROR_SUCCESS,
         ERROR_BADDB},
        {"bad hex digit", "[HKEY_CURRENT_USER\\Software\\Orvex]\nV=hex(3):zz\n", ERROR_SUCCESS, ERROR_BADDB},
        {"type too large", "[HKEY_CURRENT_USER\\Software\\Orvex]\nV=hex(99999999999):00\n", ERROR_SUCCESS,
         ERROR_BADDB},
    };
    // The folder is made here because the file is written directly, before a registry call could
    // create it. create_directories returns true only if it made something, so this also shows
    // that the folder was not there yet.
    ASSERT_TRUE(std::filesystem::create_directories(config_.Path() + "/orvex"));
    for (const Case& c : cases) {
        std::ofstream(RegistryFilePath(), std::ios::trunc) << c.content;
        DWORD type = 0;
        std::string bytes;
        EXPECT_EQ(Get("Software\\Orvex", "V", &type, &bytes), c.getResult) << c.what;
        if (c.setResult == ERROR_BADDB) {
            EXPECT_EQ(Set("Software\\Orvex", "W", REG_BINARY, "x"), ERROR_BADDB) << c.what;
            // A write that rebuilt the file from the parts it understood would lose the rest, so
            // the text must be unchanged.
            EXPECT_EQ(FileText(), c.content) << c.what;
        }
    }
}

TEST_F(WinRegistry, EnumValueListsTheFileValuesInOrder) {
    ASSERT_EQ(Set("Software\\Orvex\\List", "first", REG_SZ, std::string("one\0", 4)), ERROR_SUCCESS);
    // The four bytes are a little-endian DWORD of 42.
    ASSERT_EQ(Set("Software\\Orvex\\List", "second", REG_DWORD, std::string("\x2A\0\0\0", 4)), ERROR_SUCCESS);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Orvex\\List", 0, KEY_READ, &key), ERROR_SUCCESS);
    char name[16];
    BYTE data[16];
    // Both sizes go in as room and come back as lengths, and the name's room includes the
    // terminator while its length does not. That is why nameSize is set again before each further
    // call.
    DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
    ASSERT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, &type, data, &dataSize), ERROR_SUCCESS);
    EXPECT_STREQ(name, "first");
    EXPECT_EQ(nameSize, 5u); // without the terminator
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(dataSize, 4u);
    nameSize = 3; // too small for "second" and its terminator
    EXPECT_EQ(RegEnumValueA(key, 1, name, &nameSize, nullptr, &type, data, &dataSize), ERROR_MORE_DATA);
    nameSize = sizeof name;
    // Now the name fits but the 4 data bytes do not, and the size needed comes back in dataSize.
    dataSize = 2;
    EXPECT_EQ(RegEnumValueA(key, 1, name, &nameSize, nullptr, &type, data, &dataSize), ERROR_MORE_DATA);
    EXPECT_EQ(dataSize, 4u);
    nameSize = sizeof name;
    // The two values have the indexes 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(RegEnumValueA(key, 2, name, &nameSize, nullptr, &type, data, &dataSize), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

// A read-only provider mounted at a key of the machine root, and put back as found at the end.
class FixedValues : public RegistryKeyProvider {
public:
    // The order of this list is the order of enumeration, so index 0 must give the face entry.
    std::vector<RegistryValue> Values() override {
        return {StringRegistryValue("Face (TrueType)", "/fonts/face.ttf"), StringRegistryValue("Other", "x")};
    }
};

TEST_F(WinRegistry, MountedKeysAreReadOnlyAndNeverReachTheFile) {
    const char* path = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Test Vendor\\Mounted";
    // Nothing in the fixture undoes a mount, so the provider found here is kept and put back
    // below.
    auto previous = MountRegistryKey(path, std::make_shared<FixedValues>());
    HKEY key = nullptr;
    // The spelling differs from the mounted path in case, which must not matter for mounted keys
    // either.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\test vendor\\MOUNTED", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    char name[64];
    BYTE data[64];
    DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
    ASSERT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, &type, data, &dataSize), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Face (TrueType)");
    EXPECT_STREQ(reinterpret_cast<char*>(data), "/fonts/face.ttf");
    // The enumeration left the length of the face path here, so the full room is set again.
    dataSize = sizeof data;
    EXPECT_EQ(RegQueryValueExA(key, "other", nullptr, &type, data, &dataSize), ERROR_SUCCESS);
    // The string "x" and its terminator.
    EXPECT_EQ(dataSize, 2u);
    const BYTE byte = 1;
    EXPECT_EQ(RegSetValueExA(key, "New", 0, REG_BINARY, &byte, 1), ERROR_ACCESS_DENIED);
    RegCloseKey(key);
    EXPECT_FALSE(std::filesystem::exists(RegistryFilePath())); // nothing was read from or written to the file
    // Mounting returns the provider it displaces, here the FixedValues one, hence not null. With
    // the earlier state back, the path no longer opens.
    EXPECT_EQ(MountRegistryKey(path, previous) != nullptr, true);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test Vendor\\Mounted", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
}

} // namespace
