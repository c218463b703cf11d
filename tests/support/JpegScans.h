// JpegScans: the scans of a JPEG file found by walking its markers, and a file made from another with
// its last scan repeated, so that a test can hold a progressive file of as many scans as it needs.
//
// Contract: header-only, no project code. JpegScanRanges gives [start, end) of every scan, each from its
// SOS marker to the marker after its entropy-coded data (stuffed 0xFF 0x00 bytes and restart markers are
// part of the data); an empty list for a file it cannot walk. WithLastScanRepeated inserts `copies` more
// copies of the last scan right after it; a file without scans comes back as it is.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

inline std::vector<std::pair<size_t, size_t>> JpegScanRanges(const std::string& jpeg) {
    std::vector<std::pair<size_t, size_t>> scans;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(jpeg[i]); };
    size_t at = 2; // after SOI
    while (at + 4 <= jpeg.size() && byte(at) == 0xFF) {
        const unsigned marker = byte(at + 1);
        if (marker == 0xD9) // EOI
            break;
        const size_t length = (size_t(byte(at + 2)) << 8) | byte(at + 3);
        size_t end = at + 2 + length;
        if (marker == 0xDA) { // SOS: the entropy-coded data run to the next marker that is not RSTn
            while (end + 1 < jpeg.size() && !(byte(end) == 0xFF && byte(end + 1) != 0x00 &&
                                              (byte(end + 1) < 0xD0 || byte(end + 1) > 0xD7)))
                ++end;
            scans.emplace_back(at, end);
        }
        if (end <= at || end > jpeg.size())
            return {};
        at = end;
    }
    return scans;
}

inline std::string WithLastScanRepeated(const std::string& jpeg, int copies) {
    const auto scans = JpegScanRanges(jpeg);
    if (scans.empty())
        return jpeg;
    const auto [start, end] = scans.back();
    std::string out = jpeg.substr(0, end);
    for (int i = 0; i < copies; ++i)
        out += jpeg.substr(start, end - start);
    return out + jpeg.substr(end);
}
