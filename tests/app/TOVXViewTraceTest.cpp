// The view's part in the canvas trace header, and the device dump over a GDI canvas holder.
#include "app/TOVXView.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/DumpDeviceCaps.h"
#include "core/TraceState.h"
#include "tests/support/TraceCapture.h"

namespace {

TEST(TOVXViewTrace, CanvasTraceHeaderDumpsThePrinterDevmodeWhileTheViewExists) {
    TTraceCapture canvas(CanvasLog);
    {
        TOVXView view;
        WriteCanvasTraceHeader();
    }
    EXPECT_EQ(canvas.Text(), "ORVEX VERSION 2.0.0.49\nDEVMODE: NULL\n");
    WriteCanvasTraceHeader(); // the view is gone: the version line only
    EXPECT_EQ(canvas.Text(), "ORVEX VERSION 2.0.0.49\nDEVMODE: NULL\nORVEX VERSION 2.0.0.49\n");
}

TEST(TOVXViewTrace, DeviceDumpWithoutACanvasIsNull) {
    std::ostringstream os;
    DumpDeviceCaps(os, static_cast<const TWinCanvas*>(nullptr));
    EXPECT_EQ(os.str(), "(NULL)\n");
}

} // namespace
