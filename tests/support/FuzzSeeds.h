// FuzzSeeds: the seed corpora of the fuzz targets that read containers, QDL records and fonts, built from
// the shared writers (ContainerWriter, QdlRecords, FontFileBuilder) so that the seeds and the tests state
// one layout.
//
// Corpora, by the fuzz target that reads them:
//   "container"    fuzz_container: a directory naming two attachments, a segment of three full blocks, an
//                  empty segment, a short last block, two attachment names with the same CRC-32
//   "attachments"  fuzz_attachments (a directory payload in a container whose blocks 0 "hello", 1 empty
//                  and 2 300 bytes exist): three entries, none, names with the same CRC-32, no magic
//   "qdl"          fuzz_qdl (first byte 0 class table, 1 node record, 2 container, 3 class table whose
//                  methods run): the tests' class table, a root and a child node record, a whole tree
//                  in a container, the Counter class of QdlRecords
//   "truetype_names" fuzz_truetype_names: font files of a Mac and of a Windows family (FontFileBuilder.h),
//                  and the whole fonts of "pdf_font"
//   "pdf_font"     fuzz_pdf_font: whole fonts of three glyphs, sound and with tables that disagree
//                  (FontFileBuilder.h); scripts/run-fuzz.sh adds the installed fonts to both
//   "png", "pdf_png" fuzz_png, fuzz_pdf_png: a PNG file of every kind (PngFileBuilder.h) and one with the
//                  ancillary chunks beside the picture's own
//
// Contract: qdl level (orvex_test_support_qdl), no GoogleTest. FuzzSeeds gives the seeds of one corpus in a
// fixed order (none for an unknown name); WriteFuzzSeeds writes every corpus as
// <folder>/corpus_<name>/<seed>, making each corpus folder anew (nothing else in it survives), and throws
// std::runtime_error when it cannot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/BytePattern.h"
#include "tests/support/LeRecord.h"

struct TFuzzSeed {
    std::string name;
    std::vector<uint8_t> bytes;
};

// The corpus names, in order.
const std::vector<std::string>& FuzzSeedCorpora();
std::vector<TFuzzSeed> FuzzSeeds(const std::string& corpus);
void WriteFuzzSeeds(const std::string& folder);

// The attachments in front of the directory fuzz_attachments reads: block 0 "hello" (5 bytes), block 1
// an empty one, blocks 2-4 300 bytes of BytePattern(300, 0, 13). Each payload is a uint32 size and the
// bytes. Inline (core level), so the core fuzz target takes it without linking the library.
inline std::vector<std::vector<uint8_t>> FuzzAttachmentPayloads() {
    const auto sized = [](const std::vector<uint8_t>& bytes) {
        return LeRecord().u32(static_cast<uint32_t>(bytes.size())).raw(bytes).bytes;
    };
    return {sized({'h', 'e', 'l', 'l', 'o'}), sized({}), sized(BytePattern(300, 0, 13))};
}
