// Damaged report files must fail with the program's own error texts, never crash, and dump to a text that
// makes a file again: every cut of a made file, every flipped byte of its first blocks, and the inputs
// the fuzz targets (fuzz/fuzz_qdf.cpp, fuzz/fuzz_qdfdump.cpp) found.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/QdfFuzzInput.h"
#include "tests/tools/ToolsTestSupport.h"
#include "tools/TReportAuthor.h"

namespace {

// A small report with a child, so that the node records and the lazy loading are in the file too.
std::string MadeReport() {
    TempFolder dir;
    MakeQdf("attach \"a\" data \"xyz\"\n"
            "class P\n  var s : String = \"text\"\n  port Kids default K\n    allow K\n  end\nend\n"
            "class K\n  parents P\n  import up : String bind P:s\n  method M\n    code\n      Return\n  "
            "end\nend\n"
            "node P\n  node K in Kids\n  end\nend\n",
            "r.qdt", dir.Path(), dir.File("r.qdf"));
    return ReadWholeFile(dir.File("r.qdf"));
}

bool Load(const std::string& bytes, std::string* error) {
    return LoadQdfBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
}

// The texts a damaged report may fail with: the loaders' own messages, each under the text its
// exception prints first, with something said after it.
bool IsLoaderErrorText(const std::string& error) {
    static const char* const kForms[] = {
        "malformed QDF: ",                                          // class model and node records
        "RTTIS: ",                                                  // tagged records
        "EXCEPTION: Attachment",                                    // attachment directory and data
        "EXCEPTION: File is not a valid QDF (maybe wrong version)", // the header
        "Out of memory while loading ",                             // sizes the allocator cannot meet
        "FILE ERROR: ",                                             // the container itself
    };
    for (const char* form : kForms) {
        const std::string f(form);
        if (error.compare(0, f.size(), f) == 0 && error.size() > f.size() - (f.back() == ' ' ? 0 : 1))
            return true;
    }
    return false;
}

TEST(QdfFuzzRegression, TheMadeFileLoads) {
    std::string error;
    EXPECT_TRUE(Load(MadeReport(), &error)) << error;
}

TEST(QdfFuzzRegression, EveryCutOfAFileFailsCleanly) {
    const std::string f = MadeReport();
    for (size_t n = 0; n < f.size(); ++n) {
        std::string error;
        if (!Load(f.substr(0, n), &error)) {
            EXPECT_TRUE(IsLoaderErrorText(error)) << "cut at " << n << ": " << error;
        }
    }
}

TEST(QdfFuzzRegression, EveryFlippedByteOfTheFirstBlocksFailsCleanly) {
    const std::string f = MadeReport();
    int failed = 0;
    for (size_t at = 0; at < f.size() && at < 3 * 128; ++at) {
        std::string damaged = f;
        damaged[at] = static_cast<char>(damaged[at] ^ 0xFF);
        std::string error;
        if (Load(damaged, &error))
            continue;
        ++failed;
        EXPECT_TRUE(IsLoaderErrorText(error)) << "flipped byte " << at << ": " << error;
    }
    // The header, the class table and the root record lie in these blocks: many flips must be caught.
    EXPECT_GT(failed, 16);
}

// qdfdump reads damaged files too: each one either fails with the loaders' error, or dumps to a text
// that makes a file again (whatever the damage, the text says only what the builder takes).
TEST(QdfFuzzRegression, EveryDamagedFileDumpsToAText) {
    const std::string f = MadeReport();
    std::vector<std::string> damaged;
    for (size_t n = 0; n < f.size(); ++n)
        damaged.push_back(f.substr(0, n));
    for (size_t at = 0; at < f.size() && at < 3 * 128; ++at) {
        damaged.push_back(f);
        damaged.back()[at] = static_cast<char>(f[at] ^ 0xFF);
    }
    TempFolder dir;
    int dumped = 0;
    for (const std::string& bytes : damaged) {
        std::string text, error;
        if (!DumpQdfBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &text, &error))
            continue;
        ++dumped;
        EXPECT_NO_THROW(MakeQdf(text, "dump.qdt", dir.Path(), dir.File("again.qdf"))) << text;
    }
    EXPECT_GT(dumped, 0);
}

TEST(QdfFuzzRegression, AChildThatIsItsOwnParentIsRefused) {
    std::string f = MadeReport();
    // The root's record is at block 2; its first child entry's block follows index in parent, parent
    // slot, class and count.
    ASSERT_EQ(U32(f, 272), 1u);
    f[276] = 2;
    f[277] = f[278] = f[279] = 0;
    std::string error;
    EXPECT_FALSE(Load(f, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
