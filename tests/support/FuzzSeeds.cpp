#include "tests/support/FuzzSeeds.h"

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/TAttachmentList.h"
#include "tests/support/BytePattern.h"
#include "tests/support/ContainerWriter.h"
#include "tests/support/FontFileBuilder.h"
#include "tests/support/LeRecord.h"
#include "tests/support/PngFileBuilder.h"
#include "tests/support/QdlRecords.h"
#include "tests/support/TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Sized(const Bytes& bytes) {
    return LeRecord().u32(static_cast<uint32_t>(bytes.size())).raw(bytes).bytes;
}

Bytes Text(const char* s) {
    return LeRecord().text(s).bytes;
}

struct TDirectoryEntry {
    uint32_t segment;
    const char* name;
};

// An attachment directory: magic, version 1, the count, then per entry its segment and its name.
Bytes Directory(const std::vector<TDirectoryEntry>& entries) {
    LeRecord d;
    d.u32(kAttachmentMagic).u32(1).u32(static_cast<uint32_t>(entries.size()));
    for (const TDirectoryEntry& e : entries)
        d.u32(e.segment).u32(static_cast<uint32_t>(std::strlen(e.name))).text(e.name);
    return d.bytes;
}

Bytes Container(const std::vector<Bytes>& segments) {
    ContainerWriter file;
    for (const Bytes& s : segments)
        file.Add(s);
    return file.Data();
}

// "plumless" and "buckeroo" have the same CRC-32.
std::vector<TFuzzSeed> ContainerSeeds() {
    const std::vector<Bytes> a = FuzzAttachmentPayloads();
    // The directory comes first and takes one block: the attachments follow in blocks 1 and 2.
    const Bytes twoAttachments = Directory({{1, "hello.txt"}, {2, "Big.BMP"}});
    Bytes threeBlocks = BytePattern(256, 0, 1);
    threeBlocks.resize(3 * 124, 0);
    return {
        {"directory_two_attachments", Container({twoAttachments, a[0], a[2]})},
        {"chain_of_three_blocks", Container({threeBlocks})},
        {"empty_segment", Container({{}})},
        {"short_last_block", Container({Bytes(130, 'a')})},
        {"colliding_names",
         Container({Directory({{1, "plumless"}, {2, "buckeroo"}}), Sized(Text("P")), Sized(Text("B"))})},
    };
}

std::vector<TFuzzSeed> AttachmentSeeds() {
    return {
        {"three_entries", Directory({{0, "hello.txt"}, {1, "empty.png"}, {2, "Big.BMP"}})},
        {"no_entries", Directory({})},
        {"colliding_names", Directory({{0, "plumless"}, {2, "buckeroo"}})},
        {"no_magic", Bytes(12, 0)},
    };
}

Bytes Selected(uint8_t mode, const Bytes& bytes) {
    Bytes out{mode};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

std::vector<TFuzzSeed> QdlSeeds() {
    using namespace qdltest;
    // A tree in a container: the class table, then a child of the root (with a grandchild), the
    // grandchild, a second child and the root.
    ContainerWriter tree;
    tree.Add(ClassTableBytes());
    const uint32_t first = static_cast<uint32_t>(tree.NextBlock());
    const uint32_t grandChild = first + 1, second = first + 2;
    NodeRec a = ChildRec(11);
    a.children = {{grandChild, 0, 0}};
    const NodeRec b = GrandChildRec(12);
    NodeRec root;
    root.children = {{first, 0, 0}, {second, 1, 2}};
    if (tree.Add(NodeBytes(a)) != int32_t(first) || tree.Add(NodeBytes(b)) != int32_t(grandChild) ||
        tree.Add(NodeBytes(ChildRec(13))) != int32_t(second))
        throw std::logic_error("fuzz seeds: the tree's records are not one block each");
    tree.Add(NodeBytes(root));

    NodeRec loneRoot;
    loneRoot.children = {{7, 0, 0}, {8, 1, 1}};
    NodeRec loneChild = ChildRec(5);
    loneChild.children = {{3, 0, 0}};
    return {
        {"class_table", Selected(0, ClassTableBytes())},   {"node_root", Selected(1, NodeBytes(loneRoot))},
        {"node_child", Selected(1, NodeBytes(loneChild))}, {"container_tree", Selected(2, tree.Data())},
        {"run_methods", Selected(3, CounterTableBytes())},
    };
}

// Font files of a head and a name table: a Mac Roman family (bold), and a Windows family with its
// subfamily (italic style bits).
std::vector<TFuzzSeed> TrueTypeNameSeeds() {
    return {
        {"mac_family", BuildFontFile({{1, 0, 0, 1, "Arial"}}, 1)},
        {"windows_family",
         BuildFontFile(
             {{3, 1, 0x409, 1, Utf16BigEndian("Win Only")}, {3, 1, 0x409, 2, Utf16BigEndian("Bold")}}, 2)},
    };
}

// PNG files of every colour type, depth, tRNS and interlace (PngFileBuilder.h), and one with the chunks
// the reader skips or uses beside the picture's own.
std::vector<TFuzzSeed> PngKindSeeds() {
    std::vector<TFuzzSeed> seeds;
    for (const PngKind& kind : EveryPngKind())
        seeds.push_back({kind.Name() + ".png", MakePng(PictureOfKind(kind))});
    PngPicture p = PictureOfKind(PngKind{6, 8, false, false});
    p.early = {PngChunk("gAMA", LeRecord().u32be(45455).bytes),
               PngChunk("pHYs", LeRecord().u32be(3780).u32be(3780).u8(1).bytes),
               PngChunk("tEXt", LeRecord().text(std::string("Comment\0a picture", 17)).bytes)};
    p.late = {PngChunk("bKGD", LeRecord().u16be(0x30).u16be(0x60).u16be(0xC0).bytes)};
    seeds.push_back({"chunks.png", MakePng(p)});
    return seeds;
}

// Whole fonts of three glyphs (FontFileBuilder.h): a sound one, and ones whose tables disagree as damaged
// fonts' do (more metrics than glyphs, a short hmtx, a cut OS/2), for the reader and the PDF fonts.
std::vector<TFuzzSeed> WholeFontSeeds() {
    TrueTypeFontSpec metrics, hmtx, os2;
    metrics.numberOfHMetrics = 4;
    hmtx.hmtxBytes = 8;
    os2.os2Bytes = 10;
    return {
        {"sound_font", BuildTrueTypeFont(TrueTypeFontSpec())},
        {"more_metrics_than_glyphs", BuildTrueTypeFont(metrics)},
        {"short_hmtx", BuildTrueTypeFont(hmtx)},
        {"cut_os2", BuildTrueTypeFont(os2)},
    };
}

} // namespace

const std::vector<std::string>& FuzzSeedCorpora() {
    static const std::vector<std::string> names = {"container", "attachments", "qdl",    "truetype_names",
                                                   "pdf_font",  "png",         "pdf_png"};
    return names;
}

std::vector<TFuzzSeed> FuzzSeeds(const std::string& corpus) {
    if (corpus == "container")
        return ContainerSeeds();
    if (corpus == "attachments")
        return AttachmentSeeds();
    if (corpus == "qdl")
        return QdlSeeds();
    if (corpus == "truetype_names") {
        std::vector<TFuzzSeed> seeds = TrueTypeNameSeeds();
        for (TFuzzSeed& seed : WholeFontSeeds())
            seeds.push_back(std::move(seed));
        return seeds;
    }
    if (corpus == "pdf_font")
        return WholeFontSeeds();
    if (corpus == "png" || corpus == "pdf_png")
        return PngKindSeeds();
    return {};
}

void WriteFuzzSeeds(const std::string& folder) {
    for (const std::string& corpus : FuzzSeedCorpora()) {
        const std::string dir = folder + "/corpus_" + corpus;
        std::error_code error;
        std::filesystem::remove_all(dir, error); // a seed dropped here leaves no stale file behind
        std::filesystem::create_directories(dir, error);
        if (error)
            throw std::runtime_error("cannot create " + dir + ": " + error.message());
        for (const TFuzzSeed& seed : FuzzSeeds(corpus))
            WriteWholeFile(dir + "/" + seed.name, seed.bytes);
    }
}
