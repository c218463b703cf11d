// libFuzzer target: arbitrary bytes read as an RTF file (through the large-file stream, as the devices
// read it) into a VovoDezi text on fake formats, then laid out in a few widths, drawing every line. The
// reader must end, a failure must come with a message, and every layout must make progress.
#include "canvas/text/TSimpleIStreamBigFile.h"
#include "core/TWinFile.h"
#include "tests/canvas/text/TextTestSupport.h"
#include "tests/support/FuzzTarget.h"

#include <climits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWriteScratch(data, size);
    TWinFile file;
    file.Open(FuzzScratchPath().c_str(),
              TWinFile::ModeOpenExisting | TWinFile::ModeRead | TWinFile::ModeShareRead);
    FUZZ_CHECK(file.IsOpen());
    TSimpleIStreamBigFile in(&file);
    TFakeR2DText conv;
    TDTText text;
    std::ostringstream errors;
    const bool ok = conv.Convert(&in, &text, errors);
    FUZZ_CHECK(ok || !errors.str().empty());
    FUZZ_CHECK(text.CellCount() <= int(size));
    for (int i = 0; i < text.CellCount(); ++i)
        FUZZ_CHECK(text.CellAt(i).format < text.FormatCount());

    for (int width : {50, 1000, INT_MAX}) {
        for (bool keepWords : {false, true}) {
            TDTLayoutOptions options;
            options.keepWords = keepWords;
            options.rotation = width == 1000 ? 450 : 0;
            int start = 0;
            while (start != -1) {
                TRecordingDTCanvas canvas;
                TDTLine line;
                text.LineLayout(start, -5, 7, width, &canvas, &line, &options);
                FUZZ_CHECK(line.next == -1 || line.next > start);
                FUZZ_CHECK(line.height >= 0);
                start = line.next;
            }
        }
    }
    return 0;
}
