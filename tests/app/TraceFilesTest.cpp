/*
 * Checks the switches that open and close the trace files behind the global streams PlaceLog,
 * CanvasLog and PdfLog. A toggle opens its file when the stream is null, and otherwise closes it
 * and sets the stream back to null. The streams outlive a test, so each test has to end with them
 * closed, or the next toggle would close instead of open. The file names are relative, which is
 * why every test first makes a scratch folder current.
 */
#include "app/TraceFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <locale>

#include "core/TraceState.h"
#include "tests/support/GroupingLocale.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(TraceFiles, EachToggleOpensItsFileInTheCurrentFolder) {
    TempFolder dir;
    ScopedCurrentDir here(dir.Path());
    struct Case {
        void (*toggle)();
        std::ostream** stream;
        const char* file;
    } cases[] = {
        {TogglePlaceLog, &PlaceLog, "trace.log"},
        {ToggleCanvasLog, &CanvasLog, "canvas.log"},
        {TogglePdfLog, &PdfLog, "pdftrace.log"},
    };
    // The null check comes first because a stream left open would turn the first toggle into a
    // close. The file is read only after the second toggle has closed it.
    for (const Case& c : cases) {
        ASSERT_EQ(*c.stream, nullptr) << c.file;
        c.toggle();
        ASSERT_NE(*c.stream, nullptr) << c.file;
        **c.stream << c.file << std::endl;
        c.toggle();
        EXPECT_EQ(*c.stream, nullptr) << c.file;
        EXPECT_EQ(ReadWholeFile(dir.File(c.file)), std::string(c.file) + "\n");
    }
}

TEST(TraceFiles, SwitchingOffAndOnTruncates) {
    TempFolder dir;
    ScopedCurrentDir here(dir.Path());
    TogglePlaceLog();
    *PlaceLog << "first run" << std::endl;
    TogglePlaceLog();
    TogglePlaceLog();
    // Opening alone empties the file, before anything is written to it.
    EXPECT_EQ(ReadWholeFile(dir.File("trace.log")), ""); // started anew
    *PlaceLog << "second run" << std::endl;
    TogglePlaceLog();
    EXPECT_EQ(ReadWholeFile(dir.File("trace.log")), "second run\n");
}

TEST(TraceFiles, UnopenableFileStillInstallsAStreamThatIgnoresWrites) {
    TempFolder dir;
    ScopedCurrentDir here(dir.Path());
    std::filesystem::create_directory(dir.File("canvas.log")); // a folder where the file should be
    ToggleCanvasLog();
    ASSERT_NE(CanvasLog, nullptr);
    *CanvasLog << "lost" << std::endl;
    // The stream exists but is in a failed state, so tracing code can write to it after a plain
    // null check.
    EXPECT_TRUE(CanvasLog->fail());
    ToggleCanvasLog();
    EXPECT_EQ(CanvasLog, nullptr);
}

TEST(TraceFiles, CloseTraceFilesClosesWhateverIsOpen) {
    TempFolder dir;
    ScopedCurrentDir here(dir.Path());
    TogglePlaceLog();
    TogglePdfLog();
    ScopedValue<int> trace(QdlTraceOn, 1);
    // CanvasLog was never opened, so this also covers closing when a stream is null.
    CloseTraceFiles();
    EXPECT_EQ(PlaceLog, nullptr);
    EXPECT_EQ(CanvasLog, nullptr);
    EXPECT_EQ(PdfLog, nullptr);
}

// A trace file is formatted in the C locale even when the user's locale groups thousands.
TEST(TraceFiles, TracesAreWrittenInTheCLocale) {
    TempFolder dir;
    ScopedCurrentDir here(dir.Path());
    // New streams take the global locale, so it has to be changed before the toggle opens the
    // file. It applies to the whole process and is put back before the check.
    std::locale previous = std::locale::global(GroupingLocale());
    ToggleCanvasLog();
    *CanvasLog << 1234567 << " " << 2.5 << std::endl;
    ToggleCanvasLog();
    std::locale::global(previous);
    EXPECT_EQ(ReadWholeFile(dir.File("canvas.log")), "1234567 2.5\n");
}

} // namespace
