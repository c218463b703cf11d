// A process that never calls a Register...Classes function: opening a report through the streamer and
// reading a canvas record through the root entry must enter the classes by themselves. This binary
// holds nothing else, so no other test can have registered them first.
#include <unistd.h>

#include <climits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "canvas/TCanvasRecords.h"
#include "core/TMemoryStream.h"
#include "core/TRttisClass.h"
#include "engine/TNodeStreamer.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClass.h"
#include "qdl/TNodeClassTable.h"
#include "tests/support/LeRecord.h"

namespace {

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

TEST(FreshProcess, OpensAReportThroughTheStreamerWithoutARegistrationCall) {
    const std::string before = CurrentDirectory();
    {
        TNodeStreamer streamer(ORVEX_EXAMPLE_QDF);
        ASSERT_EQ(streamer.ClassTable()->Count(), 1);
        std::unique_ptr<TNode> root(streamer.LoadRoot());
        ASSERT_NE(root, nullptr);
        EXPECT_STREQ(root->Class()->name.c_str(), "Page");
    }
    ASSERT_EQ(chdir(before.c_str()), 0); // the streamer moved into the report's folder
}

TEST(FreshProcess, ReadsACanvasRecordThroughTheRootWithoutARegistrationCall) {
    // class id of TRecSetBgColorActive (the CRC-32 of its name), then its one bool field
    const std::vector<uint8_t> bytes = LeRecord().id("TRecSetBgColorActive").u8(1).bytes;
    TMemoryIStream in(bytes.data(), bytes.size());
    std::unique_ptr<TRec> rec = ReadObjectAs<TRec>(TRec::Class(), in);
    EXPECT_EQ(rec->Kind(), TRecKind::SetBgColorActive);
}

} // namespace
