/*
 * Pins the exact wording that the TExBase and OEBase exception families print, and checks that
 * TExBase objects keep texts of their own. Each case builds an exception, turns it into a string
 * with Printed and compares it with the expected text, so a changed space or bracket fails here.
 * Two cases throw a derived class and catch it by reference to its base, which shows that printing
 * through the base still gives the derived text.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/OEBase.h"
#include "core/TExBase.h"
#include "core/TRttisClass.h"
#include "tests/support/Printed.h"

TEST(TExBase, PrintTexts) {
    EXPECT_EQ(Printed(TExBase("bad thing")), "EXCEPTION: bad thing");
    EXPECT_EQ(Printed(TExOutOfMemory("Loading image 'a.png'from disk")),
              "Out of memoryLoading image 'a.png'from disk");

    // Without an explicit code the constructor takes it from errno, so errno must be set first.
    // The expected text asks strerror for the message because its wording depends on the platform.
    errno = 2;
    const TExFileError withName("opening file", "C:/r/report.qdf");
    EXPECT_EQ(withName.Err(), 2);
    EXPECT_EQ(Printed(withName), std::string("FILE ERROR: 2 (") + std::strerror(2) +
                                     ")  WHEN: opening file FILE: [C:/r/report.qdf]");

    // A null name drops the whole " FILE: [...]" part instead of printing empty brackets.
    const TExFileError noName(13, "writing", nullptr);
    EXPECT_EQ(Printed(noName), std::string("FILE ERROR: 13 (") + std::strerror(13) + ")  WHEN: writing");
}

TEST(TExBase, ThrownByValueAndPrintedThroughTheBase) {
    try {
        throw TExFileError(2, "reading", "x.qdf");
    } catch (const TExBase& e) {
        std::string text = Printed(e);
        // rfind from position 0 can match only at the start, so this is a prefix test; the
        // strerror text after it stays unchecked.
        EXPECT_EQ(text.rfind("FILE ERROR: 2 (", 0), 0u) << text;
        EXPECT_NE(text.find(" FILE: [x.qdf]"), std::string::npos) << text;
    }
}

TEST(TExBase, CopiesOwnTheirTexts) {
    char message[] = "first";
    TExBase original(message);
    TExBase copy(original);
    message[0] = 'X'; // the exception copied the text at construction
    EXPECT_EQ(Printed(copy), "EXCEPTION: first");
    TExBase fromNull(nullptr);
    TExBase nullCopy(fromNull);
    EXPECT_FALSE(nullCopy.Message().IsNull()); // a null message copies as ""
    EXPECT_EQ(Printed(nullCopy), "EXCEPTION: ");
    TExFileError fe(5, "m", "f");
    TExFileError feCopy(fe);
    EXPECT_EQ(feCopy.Err(), 5);
    EXPECT_STREQ(feCopy.FileName().c_str(), "f");
}

TEST(TExBase, FileErrorWithoutANameStaysWithoutOneWhenCopied) {
    const std::string expected = std::string("FILE ERROR: 13 (") + std::strerror(13) + ")  WHEN: writing";
    const TExFileError original(13, "writing", nullptr);
    TExFileError copy(original);
    EXPECT_TRUE(copy.FileName().IsNull());
    EXPECT_EQ(Printed(copy), expected);
    // The target starts with a name, so a leftover "x.qdf" would show up as a FILE part after the
    // assignment.
    TExFileError assigned(2, "reading", "x.qdf");
    assigned = original;
    EXPECT_EQ(Printed(assigned), expected);
    try {
        throw original; // copies into the exception object
    } catch (const TExFileError& caught) {
        EXPECT_EQ(Printed(caught), expected);
    }
}

TEST(OEBase, PrintTexts) {
    EXPECT_EQ(Printed(OEBase()), "GENERIC ERROR");
    EXPECT_EQ(Printed(TRttisClassNotFound()), "RTTIS: Class Not Found");
    EXPECT_EQ(Printed(TRttisBadCast("TVarNumeric", "TCodeBase")),
              "RTTIS: attempted invalid cast from class TVarNumeric to class TCodeBase");
    EXPECT_EQ(Printed(TRttisReadError(TRttisReadError::ShortId, nullptr)),
              "RTTIS: Record ends before its class id");
    EXPECT_EQ(Printed(TRttisReadError(TRttisReadError::CannotCreate, "TBase")),
              "RTTIS: Cannot create an object of class TBase");
    EXPECT_EQ(Printed(TRttisReadError(TRttisReadError::LoadFailed, "TA")),
              "RTTIS: Loading an object of class TA failed");
    try {
        throw TRttisClassNotFound();
    } catch (const OEBase& e) {
        EXPECT_EQ(Printed(e), "RTTIS: Class Not Found");
    }
}
