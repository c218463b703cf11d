// The main of every test binary: GoogleTest with the process-state check (ProcessStateListener) over
// the pieces of the libraries the binary links. Which libraries those are is set by the
// orvex_test_main_<level> target the binary links (tests/support/CMakeLists.txt).
#include <gtest/gtest.h>

#include "core/ProcessState.h"
#include "tests/support/ProcessStateListener.h"
#ifdef ORVEX_TEST_STATE_QDL
#include "qdl/QdlProcessState.h"
#endif
#ifdef ORVEX_TEST_STATE_CANVAS
#include "canvas/CanvasProcessState.h"
#endif
#ifdef ORVEX_TEST_STATE_TEXT
#include "canvas/text/TextProcessState.h"
#endif
#ifdef ORVEX_TEST_STATE_GDI
#include "canvas/gdi/GdiProcessState.h"
#endif
#ifdef ORVEX_TEST_STATE_APP
#include "app/AppProcessState.h"
#endif
#ifdef ORVEX_TEST_STATE_UI
#include "app/ui/UiProcessState.h"
#endif
#ifdef ORVEX_TEST_STATE_APP_VIEW
#include "app/AppViewProcessState.h"
#endif

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TProcessState& state = TestProcessState();
    AddCoreProcessState(state);
#ifdef ORVEX_TEST_STATE_QDL
    AddQdlProcessState(state);
#endif
#ifdef ORVEX_TEST_STATE_CANVAS
    AddCanvasProcessState(state);
#endif
#ifdef ORVEX_TEST_STATE_TEXT
    AddTextProcessState(state);
#endif
#ifdef ORVEX_TEST_STATE_GDI
    AddGdiProcessState(state);
#endif
#ifdef ORVEX_TEST_STATE_APP
    AddAppProcessState(state);
#endif
#ifdef ORVEX_TEST_STATE_UI
    AddUiProcessState(state);
#endif
#ifdef ORVEX_TEST_STATE_APP_VIEW
    AddAppViewProcessState(state);
#endif
    testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateListener(state));
    return RUN_ALL_TESTS();
}
