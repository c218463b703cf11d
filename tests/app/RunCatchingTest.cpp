// The error boundary: every failure of the program becomes its one text; a fault of the program passes.
#include "app/RunCatching.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "app/pdf/TPDFException.h"
#include "core/OEBase.h"
#include "core/TExBase.h"

namespace {

// Every row throws inside the run, and RunCatching must return false with exactly the row's text.
// The context " while printing" appears only in the text for std::bad_alloc; the other four texts
// are expected without it.
TEST(RunCatching, EachFailureOfTheProgramGivesItsText) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        const char* text;
    } cases[] = {
        {"TExBase", [] { throw TExBase("bad node"); }, "EXCEPTION: bad node"},
        {"TExFileError", [] { throw TExFileError(2, "opening file", "a.qdf"); },
         "FILE ERROR: 2 (No such file or directory)  WHEN: opening file FILE: [a.qdf]"},
        {"OEBase", [] { throw OEBase(); }, "GENERIC ERROR"},
        {"TPDFException", [] { throw TPDFException(TStr("PDF ERROR - Cannot create PdfDoc object")); },
         "PDF ERROR - Cannot create PdfDoc object"},
        {"memory exhaustion", [] { throw std::bad_alloc(); }, "Out of memory while printing"},
    };
    for (const Case& c : cases) {
        // Starts with a text of its own, so a failure that left the string alone would not pass.
        TStr failure("untouched");
        EXPECT_FALSE(RunCatching(" while printing", c.fail, failure)) << c.what;
        EXPECT_EQ(std::string(failure.c_str()), c.text) << c.what;
    }
}

TEST(RunCatching, ARunThatEndsKeepsTheFailureAsItWas) {
    TStr failure("untouched");
    int runs = 0;
    EXPECT_TRUE(RunCatching(
        " while printing", [&] { ++runs; }, failure));
    EXPECT_EQ(runs, 1);
    EXPECT_STREQ(failure.c_str(), "untouched");
}

TEST(RunCatching, AFaultOfTheProgramIsNotTurnedIntoAFailure) {
    TStr failure("untouched");
    // std::logic_error must leave RunCatching as it came, with the failure text not yet touched.
    EXPECT_THROW(RunCatching(
                     " while printing", [] { throw std::logic_error("bug"); }, failure),
                 std::logic_error);
    EXPECT_STREQ(failure.c_str(), "untouched");
    TStr text("untouched");
    // An exception that is a plain int, and a null exception pointer, have no text: FailureText
    // answers false and leaves its output alone.
    EXPECT_FALSE(FailureText(std::make_exception_ptr(42), "", text));
    EXPECT_FALSE(FailureText(nullptr, "", text));
    EXPECT_STREQ(text.c_str(), "untouched");
}

} // namespace
