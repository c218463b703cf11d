/*
 * Checks the way from a command tail to a filled TOVXCommandLine: the split into arguments, the
 * options that set the PDF and printer setups, the messages for bad input, and the lookup of paper
 * names. It also checks how set printer fields reach a DEVMODE. The fixture puts recorders in
 * place of the message box and the usage sink; they write to two vectors that SetUp clears, so a
 * test sees only its own messages. Tests often parse into further records beside the fixture's,
 * and these report to the same recorders. A record needs SetStartFolder before Parse when the test
 * compares a relative name made absolute.
 */
#include "app/TOVXCommandLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/SplitCommandLine.h"
#include "app/print/PaperSizeFromName.h"
#include "core/TExecutionLog.h"
#include "platform/WinSpool.h"
#include "platform/WinUser.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TempFolder.h"

namespace {

// At namespace scope because the two recorders below are free functions, with no object to write
// to.
std::vector<std::string> boxes;
std::vector<std::string> usages;

// Answers IDOK at once, so no test waits for a user. Caption and text are joined as "ERROR:
// Invalid paper size ..." to let one comparison check both.
int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    boxes.push_back(std::string(caption) + ": " + text);
    return IDOK;
}
void RecordUsage(const TStr& message) {
    usages.push_back(message.c_str());
}

// Each test parses into a fresh record, with its own execution log, message boxes and usage recorded, and
// relative names made absolute against /start.
class CommandLineTest : public testing::Test {
protected:
    void SetUp() override {
        boxes.clear();
        usages.clear();
        // The sink is set through a static call and so is shared by all records, also those a test
        // makes itself. The previous one is kept for TearDown, without which later tests would
        // still write into usages.
        previousUsage_ = TOVXCommandLine::SetUsageSink(RecordUsage);
        line_.SetStartFolder("/start");
    }
    void TearDown() override { TOVXCommandLine::SetUsageSink(previousUsage_); }
    bool Parse(const char* tail) { return line_.Parse(tail); }

    TOVXCommandLine line_;
    ScopedExecutionLog log_;
    ScopedMessageBoxHandler boxes_{RecordBox};
    TOVXCommandLine::UsageSink previousUsage_ = nullptr;
};

// A null argument is written as "<null>" to tell it from an empty one: a quoted empty argument
// must come out as "".
std::vector<std::string> Split(const char* text) {
    std::vector<TStr> args;
    SplitCommandLine(text, args);
    std::vector<std::string> out;
    for (const TStr& a : args)
        out.push_back(a.IsNull() ? "<null>" : a.c_str());
    return out;
}

using Strings = std::vector<std::string>;

// The rows fix the quoting rules. A quote inside a word starts a new argument, so ab"cd" gives ab
// and cd; \" within quotes is a literal quote; an unclosed quote runs to the end of the tail; a
// backslash before another character stays.
TEST(SplitCommandLine, SplitsLikeTheProgramsOwnCommandLine) {
    struct Case {
        const char* tail;
        Strings args;
    } cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"\"\"", {""}},
        {"x \"\" y", {"x", "", "y"}},
        {"ab\"cd\"", {"ab", "cd"}},
        {"\"a \\\"q\\\" b\"", {"a \"q\" b"}},
        {"\"open end", {"open end"}},
        {"a\\b", {"a\\b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.tail), c.args) << c.tail;
}

// JoinCommandLine must quote and escape so that the split undoes it: the arguments include one
// with a blank, an empty one, one with quotes and a path with backslashes.
TEST(SplitCommandLine, JoinGivesTheArgumentsBack) {
    const char* argv[] = {"/pdf", "my report.qdf", "", "say \"hi\"", "C:\\x\\y.qdf"};
    TStr tail = JoinCommandLine(5, argv);
    EXPECT_EQ(Split(tail.c_str()), (Strings{"/pdf", "my report.qdf", "", "say \"hi\"", "C:\\x\\y.qdf"}));
}

// An empty line is valid and leaves the defaults. -1 means not set; HIDPIforOle holds hundredths
// of a dpi, so 15000 is 150 dpi, as /oledpi 300 gives 30000 in the table further down.
TEST_F(CommandLineTest, DefaultsAndAnEmptyLine) {
    EXPECT_TRUE(Parse(""));
    EXPECT_TRUE(line_.ReportFile.IsNull());
    EXPECT_TRUE(line_.PrinterName.IsNull());
    EXPECT_FALSE(line_.IsBatch());
    EXPECT_EQ(line_.PdfSetup.PageSize, 3);
    EXPECT_EQ(line_.PdfSetup.PageOrientation, 0);
    EXPECT_EQ(line_.PdfSetup.PageWidth, -1);
    EXPECT_EQ(line_.PdfSetup.PageHeight, -1);
    EXPECT_EQ(line_.PdfSetup.HIDPIforOle, 15000);
    EXPECT_EQ(line_.PrinterSetup.Copies, -1);
    EXPECT_EQ(line_.PrinterSetup.PaperSize, -1);
}

TEST_F(CommandLineTest, OptionsIgnoreCaseAndDashEqualsSlash) {
    for (const char* tail : {"/p r.qdf", "/P r.qdf", "-p r.qdf", "-P r.qdf"}) {
        TOVXCommandLine line;
        line.SetStartFolder("/start");
        EXPECT_TRUE(line.Parse(tail)) << tail;
        EXPECT_TRUE(line.Batch) << tail;
        EXPECT_EQ(line.ReportFile, "/start/r.qdf") << tail;
        EXPECT_TRUE(line.IsBatch()) << tail;
    }
}

TEST_F(CommandLineTest, PrintOnANamedPrinterAndTooManyPositionals) {
    EXPECT_TRUE(Parse("/pt r.qdf \"Office Laser\""));
    EXPECT_EQ(line_.ReportFile, "/start/r.qdf");
    EXPECT_EQ(line_.PrinterName, "Office Laser");
    EXPECT_TRUE(line_.IsBatch());

    TOVXCommandLine third;
    // A third positional is refused. The sink is still called once, with an empty text: the usage
    // is shown without a line that names an error.
    EXPECT_FALSE(third.Parse("/pt a.qdf printer extra"));
    ASSERT_EQ(usages.size(), 1u);
    EXPECT_EQ(usages[0], "");
}

TEST_F(CommandLineTest, UnknownOptionShowsTheUsageWithItsText) {
    EXPECT_FALSE(Parse("r.qdf -bogus"));
    ASSERT_EQ(usages.size(), 1u);
    EXPECT_EQ(usages[0], "Invalid command '-bogus'\r\n\r\n");
}

// An absolute path starts with the same slash as an option, so these must be taken as file names
// and not reported as invalid commands.
TEST_F(CommandLineTest, AbsolutePathsAreNotOptions) {
    EXPECT_TRUE(Parse("/pdf /home/u/r.qdf /home/u/out.pdf"));
    EXPECT_EQ(line_.ReportFile, "/home/u/r.qdf");
    EXPECT_EQ(line_.PdfOutputName, "/home/u/out.pdf");
    EXPECT_TRUE(usages.empty());

    // No start folder is set here, as an absolute name does not need one. This name has a single
    // slash, the form closest to an option.
    TOVXCommandLine plain;
    EXPECT_TRUE(plain.Parse("/p /x.qdf"));
    EXPECT_EQ(plain.ReportFile, "/x.qdf");
}

TEST_F(CommandLineTest, PdfForms) {
    EXPECT_TRUE(Parse("/pdf r.qdf"));
    EXPECT_TRUE(line_.PdfOutput);
    EXPECT_TRUE(line_.Batch);
    EXPECT_EQ(line_.ReportFile, "/start/r.qdf");
    EXPECT_TRUE(line_.PdfOutputName.IsNull());

    TOVXCommandLine named;
    named.SetStartFolder("/start");
    // The output name is made absolute and its ".." resolved: sub/../out.pdf against /start gives
    // /start/out.pdf.
    EXPECT_TRUE(named.Parse("/pdf r.qdf sub/../out.pdf"));
    EXPECT_EQ(named.PdfOutputName, "/start/out.pdf");

    // An option after the report is not taken for the output name, which stays null.
    TOVXCommandLine silentAfter;
    EXPECT_TRUE(silentAfter.Parse("/pdf r.qdf /silent"));
    EXPECT_TRUE(silentAfter.PdfOutputName.IsNull());
    EXPECT_TRUE(silentAfter.Silent);

    // Without a report /pdf is no error, but it switches on neither the PDF output nor the batch
    // run.
    TOVXCommandLine bare;
    EXPECT_TRUE(bare.Parse("/pdf"));
    EXPECT_FALSE(bare.PdfOutput);
    EXPECT_FALSE(bare.Batch);

    TOVXCommandLine list;
    list.SetStartFolder("/start");
    EXPECT_TRUE(list.Parse("/pdf @lists/all.txt"));
    // The @ that marks a list stays in front, and only the name behind it is made absolute.
    EXPECT_EQ(list.ReportFile, "@/start/lists/all.txt");

    TOVXCommandLine preview;
    EXPECT_TRUE(preview.Parse("/preview /pdf r.qdf"));
    // /preview outweighs the batch run that /pdf asks for, though it comes first.
    EXPECT_FALSE(preview.IsBatch());
}

// A value that is missing, not a number or not above zero leaves the default, and Parse still
// succeeds. One paper option fills two fields of different units: /paperwidth 2100 gives
// PaperWidth 2100 (tenths of a millimetre) and PageWidth 21000 (hundredths). Each is clamped to
// its own range, so /paperlength 99999 gives 32767 for the printer but 999990 for the page. Text
// after the number is ignored, as in 2970mm.
TEST_F(CommandLineTest, NumbersAreUsedOnlyAboveZeroAndClamped) {
    struct Case {
        const char* tail;
        int copies, pageWidth, pageHeight, oleDpi;
        int paperWidth, paperLength;
    } cases[] = {
        {"/copies 3", 3, -1, -1, 15000, -1, -1},
        {"/copies 0", -1, -1, -1, 15000, -1, -1},
        {"/copies many", -1, -1, -1, 15000, -1, -1},
        {"/copies", -1, -1, -1, 15000, -1, -1},
        {"/copies 99999999999", 2147483647, -1, -1, 15000, -1, -1},
        {"/paperwidth 2100", -1, 21000, -1, 15000, 2100, -1},
        {"/paperwidth -5", -1, -1, -1, 15000, -1, -1},
        {"/paperlength 2970mm", -1, -1, 29700, 15000, -1, 2970},
        {"/paperlength 99999", -1, -1, 999990, 15000, -1, 32767},
        {"/paperwidth 1e300", -1, 2147483647, -1, 15000, 32767, -1},
        {"/oledpi 0", -1, -1, -1, 15000, -1, -1},
        {"/oledpi 300", -1, -1, -1, 30000, -1, -1},
        {"/oledpi 72.5", -1, -1, -1, 7250, -1, -1},
    };
    for (const Case& c : cases) {
        // A fresh record for each row; in a shared one, a value set by an earlier row would hide
        // that a later row should leave the default.
        TOVXCommandLine line;
        EXPECT_TRUE(line.Parse(c.tail)) << c.tail;
        EXPECT_EQ(line.PrinterSetup.Copies, c.copies) << c.tail;
        EXPECT_EQ(line.PdfSetup.PageWidth, c.pageWidth) << c.tail;
        EXPECT_EQ(line.PdfSetup.PageHeight, c.pageHeight) << c.tail;
        EXPECT_EQ(line.PdfSetup.HIDPIforOle, c.oleDpi) << c.tail;
        EXPECT_EQ(line.PrinterSetup.PaperWidth, c.paperWidth) << c.tail;
        EXPECT_EQ(line.PrinterSetup.PaperLength, c.paperLength) << c.tail;
    }
}

// One name sets two codes from different numberings: A4 is 9 for the printer (DMPAPER_A4) and 3
// for the PDF setup.
TEST_F(CommandLineTest, PaperSizes) {
    EXPECT_TRUE(Parse("/papersize a4"));
    EXPECT_EQ(line_.PrinterSetup.PaperSize, 9);
    EXPECT_EQ(line_.PdfSetup.PageSize, 3);

    TOVXCommandLine letter;
    EXPECT_TRUE(letter.Parse("/papersize LETTER"));
    EXPECT_EQ(letter.PdfSetup.PageSize, 0);

    TOVXCommandLine a6;
    EXPECT_TRUE(a6.Parse("/papersize legal /papersize A6"));
    EXPECT_EQ(a6.PrinterSetup.PaperSize, 70);
    EXPECT_EQ(a6.PdfSetup.PageSize, 1); // A6 has no PDF size: LEGAL's stays
    EXPECT_TRUE(boxes.empty());

    // An option without its name shows the box but does not fail the parse, and the size chosen
    // before it stays: 11 is A5.
    TOVXCommandLine missing;
    EXPECT_TRUE(missing.Parse("/papersize a5 /papersize"));
    EXPECT_EQ(missing.PrinterSetup.PaperSize, 11);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "ERROR: Invalid paper size '<not specified>'");
}

// Both setups must follow the last option, each with its own code: the PDF setup holds 0 for
// portrait and 1 for landscape, the printer setup the DMORIENT values.
TEST_F(CommandLineTest, OrientationLastOneWins) {
    EXPECT_TRUE(Parse("/landscape /portrait"));
    EXPECT_EQ(line_.PrinterSetup.Orientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(line_.PdfSetup.PageOrientation, 0);
    TOVXCommandLine land;
    EXPECT_TRUE(land.Parse("/portrait /landscape /collate /log /max"));
    EXPECT_EQ(land.PrinterSetup.Orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(land.PdfSetup.PageOrientation, 1);
    EXPECT_EQ(land.PrinterSetup.Collate, 1);
    EXPECT_TRUE(land.LogCommand);
}

// An empty argument was given, so the name is empty and not null; it is also not joined to the
// start folder, which would make the folder itself the report.
TEST_F(CommandLineTest, EmptyQuotedArgumentIsAnEmptyReport) {
    EXPECT_TRUE(Parse("/p \"\""));
    EXPECT_FALSE(line_.ReportFile.IsNull());
    EXPECT_EQ(line_.ReportFile, "");
}

TEST_F(CommandLineTest, SilentAndErrorLogActFromTheStart) {
    TempFolder dir;
    const std::string first = dir.File("first.log"), second = dir.File("second.log");
    // The order matters: the bad paper size comes before any log is named and before /silent, yet
    // its message must follow both settings.
    const std::string tail = "/papersize nope /errorlog " + first + " /errorlog " + second + " /silent";
    EXPECT_TRUE(Parse(tail.c_str()));
    EXPECT_TRUE(line_.Silent);
    EXPECT_TRUE(log_.Log().IsSilent());
    EXPECT_TRUE(boxes.empty()); // the invalid paper came before /silent, and still shows no box
    EXPECT_NE(ReadWholeFile(first).find("EXECUTION STARTED 2.0.0.49"), std::string::npos);
    // Both logs get the start line, but only the last one named gets the messages of the parse.
    EXPECT_EQ(ReadWholeFile(first).find("Invalid paper size"), std::string::npos);
    const std::string text = ReadWholeFile(second);
    EXPECT_NE(text.find("EXECUTION STARTED 2.0.0.49"), std::string::npos);
    EXPECT_NE(text.find("Invalid paper size 'nope'"), std::string::npos);
}

// The default usage sink: the error log always, stderr only when the run is not silent.
TEST(WriteUsageText, GoesToTheErrorLogAndUnlessSilentToStderr) {
    TempFolder dir;
    for (bool silent : {false, true}) {
        // Each pass has its own file, so the text of the first cannot satisfy the checks of the
        // second.
        const std::string file = dir.File(silent ? "silent.log" : "shown.log");
        ScopedExecutionLog log(file);
        log.Log().SetSilent(silent);
        // Capture must start before the call and end before the checks, or the usage would reach
        // the real stderr.
        testing::internal::CaptureStderr();
        WriteUsageText("Invalid command '-x'\r\n\r\n");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.empty(), silent) << err;
        if (!silent) {
            // rfind with position 0 tests for a beginning. On stderr the CR LF pairs have become
            // plain LF.
            EXPECT_EQ(err.rfind("Invalid command '-x'\n\nUsage: ORVEX <parameters>\n", 0), 0u) << err;
        }
        // Checked in both passes, as silence must not keep the usage out of the log.
        const std::string text = ReadWholeFile(file);
        EXPECT_NE(text.find(" - Invalid command '-x'\n"), std::string::npos) << text;
        EXPECT_NE(text.find(" - /silent\t\t\tIt shows no dialogs boxes"), std::string::npos) << text;
    }
}

// The whole name must match, whatever its case: A4X is unknown, and ENV_10, PENV_10 and
// PENV_10_ROTATED have different codes. Unknown and null names give -1.
TEST(PaperSizeFromName, NamesAndCodes) {
    EXPECT_EQ(PaperSizeFromName("a4"), 9);
    EXPECT_EQ(PaperSizeFromName("A4"), 9);
    EXPECT_EQ(PaperSizeFromName("A4X"), -1);
    EXPECT_EQ(PaperSizeFromName(nullptr), -1);
    EXPECT_EQ(PaperSizeFromName("letter"), 1);
    EXPECT_EQ(PaperSizeFromName("ENV_10"), 20);
    EXPECT_EQ(PaperSizeFromName("A6"), 70);
    EXPECT_EQ(PaperSizeFromName("PENV_10"), 105);
    EXPECT_EQ(PaperSizeFromName("PENV_1_ROTATED"), 109);
    EXPECT_EQ(PaperSizeFromName("penv_10_rotated"), 118);
}

// dmFields tells which members of a DEVMODE count. The transfer adds the bits of the fields it
// sets and keeps those already there, so the paper size of 1 survives with its bit because the
// setup has none.
TEST(TKIVPrinterSetup, TransfersOnlyTheFieldsThatAreSet) {
    DEVMODEA dm{};
    dm.dmCopies = 1;
    dm.dmPaperSize = 1;
    dm.dmFields = DM_PAPERSIZE;
    TKIVPrinterSetup setup;
    setup.Copies = 2;
    setup.Orientation = DMORIENT_LANDSCAPE;
    setup.TransferToDevmode(&dm);
    EXPECT_EQ(dm.dmCopies, 2);
    EXPECT_EQ(dm.dmOrientation, 2);
    EXPECT_EQ(dm.dmPaperSize, 1);
    EXPECT_EQ(dm.dmFields, DM_PAPERSIZE | DM_COPIES | DM_ORIENTATION);

    setup.Copies = 100000; // more than the 16-bit field holds: clamped, not wrapped
    setup.TransferToDevmode(&dm);
    EXPECT_EQ(dm.dmCopies, 32767);
    // A null DEVMODE is accepted; returning from the call is the whole check.
    setup.TransferToDevmode(nullptr);
}

} // namespace
