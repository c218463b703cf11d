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
        // The object resolver's codes inside the RPC range keep their own prefix.
        {1910, "OR_INVALID_OXID: The object exporter specified was not found."},
        {87, "ERROR_INVALID_PARAMETER: The parameter is incorrect."},
        {183, "ERROR_ALREADY_EXISTS: Cannot create a file when that file already exists."},
        {3010, "ERROR_SUCCESS_REBOOT_REQUIRED: The requested operation is successful. Changes will not be "
               "effective until the system is rebooted."},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Win32ErrorText(c.code), c.text) << c.code;
}

TEST(Win32ErrorText, CodesOutsideTheTableAreUnknown) {
    // 35, 37, 163, 1339 and 1729 are single gaps between known codes, and 6117 and 6119 enclose
    // 6118, so a lookup that settles for the nearest entry fails.
    for (uint32_t code : {35u, 37u, 163u, 1339u, 1729u, 6117u, 6119u, 0x80004005u, 0xFFFFFFFFu})
        EXPECT_STREQ(Win32ErrorText(code), "Unknown error") << code;
}

// The codes that have a text, as ranges [first, last]; every other code is unknown.
struct CodeRange {
    // Both ends belong to the range; a lone code has them equal, as in {36, 36}.
    uint32_t first, last;
};
constexpr CodeRange knownRanges[] = {
    {0, 34},      {36, 36},     {38, 39},     {50, 72},     {80, 80},     {82, 89},     {100, 114},
    {117, 162},   {164, 164},   {167, 167},   {170, 170},   {173, 174},   {180, 180},   {182, 183},
    {186, 203},   {205, 210},   {212, 212},   {214, 216},   {230, 234},   {240, 240},   {254, 255},
    {259, 259},   {266, 267},   {275, 278},   {282, 282},   {288, 288},   {298, 299},   {317, 317},
    {487, 487},   {534, 536},   {994, 999},   {1001, 1022}, {1051, 1079}, {1100, 1132}, {1140, 1142},
    {1150, 1157}, {1200, 1248}, {1300, 1338}, {1340, 1395}, {1400, 1460}, {1500, 1503}, {1700, 1728},
    {1730, 1730}, {1732, 1737}, {1739, 1775}, {1777, 1832}, {1898, 1913}, {2000, 2005}, {2202, 2202},
    {2250, 2250}, {2401, 2402}, {2404, 2404}, {3000, 3011}, {4000, 4006}, {6118, 6118},
};

bool IsKnown(uint32_t code) {
    for (const CodeRange& r : knownRanges)
        if (code >= r.first && code <= r.last)
            return true;
    return false;
}

// Exactly the listed 677 codes have a text, each a symbol of the known families and a message.
TEST(Win32ErrorText, TableCoversExactlyTheListedCodes) {
    int known = 0;
    // Going past 65535 matters: a lookup that cut the code to 16 bits would take 65538 for 2 and
    // give its text.
    for (uint32_t code = 0; code <= 70000; ++code) {
        std::string text = Win32ErrorText(code);
        if (!IsKnown(code)) {
            EXPECT_EQ(text, "Unknown error") << code;
            continue;
        }
        ++known;
        size_t colon = text.find(": ");
        // The test stops here on npos, since colon + 2 would wrap round to 1 and the size check
        // below would pass for almost any text.
        ASSERT_NE(colon, std::string::npos) << code;
        std::string symbol = text.substr(0, colon);
        // rfind from position 0 matches at the start alone; a plain find would see "OR_" inside
        // "ERROR_".
        bool knownPrefix = symbol.rfind("ERROR_", 0) == 0 || symbol.rfind("RPC_S_", 0) == 0 ||
                           symbol.rfind("RPC_X_", 0) == 0 || symbol.rfind("EPT_S_", 0) == 0 ||
                           symbol.rfind("OR_", 0) == 0;
        EXPECT_TRUE(knownPrefix) << code << " " << symbol;
        EXPECT_GT(text.size(), colon + 2) << code; // a message follows
    }
    // The count catches a code added to or removed from both the ranges and the table, where the
    // loop would still find them in agreement.
    EXPECT_EQ(known, 677);
}

TEST(Win32ErrorText, LastErrorTextFollowsTheThreadsLastError) {
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_STREQ(LastErrorText(), "ERROR_ACCESS_DENIED: Access is denied.");
    SetLastError(35);
    EXPECT_STREQ(LastErrorText(), "Unknown error");
}

// A failure with words of its own keeps its code's symbol and says those words; the next SetLastError
// drops them.
TEST(Win32ErrorText, AFailuresOwnWordsReplaceTheTableText) {
    SetLastErrorWithMessage(ERROR_GEN_FAILURE, "The print scheduler (CUPS) refused the job: no paper");
    EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
    EXPECT_STREQ(LastErrorText(), "ERROR_GEN_FAILURE: The print scheduler (CUPS) refused the job: no paper");
    SetLastErrorWithMessage(35, "its own words");
    EXPECT_STREQ(LastErrorText(), "its own words"); // no symbol for a code outside the table
    SetLastError(ERROR_GEN_FAILURE);
    EXPECT_EQ(LastErrorMessage(), nullptr);
    EXPECT_STREQ(LastErrorText(), "ERROR_GEN_FAILURE: A device attached to the system is not functioning.");
    SetLastError(ERROR_SUCCESS);
}

} // namespace
