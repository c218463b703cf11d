#include "core/Win32ErrorText.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "platform/WinError.h"

namespace {

TEST(Win32ErrorText, GivesSymbolColonMessage) {
    struct Case {
        uint32_t code;
        const char* text;
    } cases[] = {
        {0, "ERROR_SUCCESS: The operation completed successfully."},
        {2, "ERROR_FILE_NOT_FOUND: The system cannot find the file specified."},
        {5, "ERROR_ACCESS_DENIED: Access is denied."},
        // Without a final period, as the message is written.
        {6118,
         "ERROR_NO_BROWSER_SERVERS_FOUND: The list of servers for this workgroup is not currently available"},
        // Insert markers stay as they are.
        {193, "ERROR_BAD_EXE_FORMAT: %1 is not a valid Win32 application."},
        // The RPC range has its own prefixes.
        {1722, "RPC_S_SERVER_UNAVAILABLE: The RPC server is unavailable."},
        {1783, "RPC_X_BAD_STUB_DATA: The stub received bad data."},
        {1753, "EPT_S_NOT_REGISTERED: There are no more endpoints available from the endpoint mapper."},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Win32ErrorText(c.code), c.text) << c.code;
}

TEST(Win32ErrorText, CodesOutsideTheTableAreUnknown) {
    for (uint32_t code : {35u, 37u, 163u, 1339u, 1729u, 6117u, 6119u, 0x80004005u, 0xFFFFFFFFu})
        EXPECT_STREQ(Win32ErrorText(code), "Unknown error") << code;
}

// The table covers exactly 677 codes, each with a symbol of the known families and a message.
TEST(Win32ErrorText, TableHas677WellFormedEntries) {
    int known = 0;
    for (uint32_t code = 0; code <= 70000; ++code) {
        std::string text = Win32ErrorText(code);
        if (text == "Unknown error")
            continue;
        ++known;
        size_t colon = text.find(": ");
        ASSERT_NE(colon, std::string::npos) << code;
        std::string symbol = text.substr(0, colon);
        bool knownPrefix = symbol.rfind("ERROR_", 0) == 0 || symbol.rfind("RPC_S_", 0) == 0 ||
                           symbol.rfind("RPC_X_", 0) == 0 || symbol.rfind("EPT_S_", 0) == 0 ||
                           symbol.rfind("OR_", 0) == 0;
        EXPECT_TRUE(knownPrefix) << code << " " << symbol;
        EXPECT_GT(text.size(), colon + 2) << code; // a message follows
    }
    EXPECT_EQ(known, 677);
}

TEST(Win32ErrorText, LastErrorTextFollowsTheThreadsLastError) {
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_STREQ(LastErrorText(), "ERROR_ACCESS_DENIED: Access is denied.");
    SetLastError(35);
    EXPECT_STREQ(LastErrorText(), "Unknown error");
}

} // namespace
