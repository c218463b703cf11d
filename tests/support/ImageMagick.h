// ImageMagick as the tests' outside reference: it writes the image files the decoders are checked on and
// decodes them itself for the pixels they must give.
//
// Contract: header-only. Convert runs `convert` with the arguments (each quoted for the shell) and
// returns whether it succeeded; ConvertFile writes one file from another with options between. MagickRgba
// decodes the first frame of a file into 8-bit R, G, B, A rows from the top (`convert FILE[0] -depth 8
// rgba:-`) with its size; false when convert fails or the byte count does not match the size.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/ToolRun.h"

inline bool RunCapture(const std::string& command, std::string* output) {
    TToolResult r = RunTool(command);
    output->append(r.output);
    return r.status == 0;
}

inline bool Convert(const std::vector<std::string>& args) {
    std::string command = "convert";
    for (const std::string& a : args)
        command += " " + ShellQuote(a);
    std::string ignored;
    return RunCapture(command + " 2>/dev/null", &ignored);
}

// convert FROM OPTIONS... TO: one file written from another.
inline bool ConvertFile(const std::string& from, const std::vector<std::string>& options,
                        const std::string& to) {
    std::vector<std::string> args = {from};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(to);
    return Convert(args);
}

struct MagickPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // rows from the top

    const uint8_t* At(int x, int y) const { return rgba.data() + (size_t(y) * width + x) * 4; }
};

inline bool MagickRgba(const std::string& file, MagickPixels* out, const std::string& options = "") {
    std::string size;
    if (!RunCapture("convert " + ShellQuote(file + "[0]") + " -format '%w %h' info: 2>/dev/null", &size) ||
        sscanf(size.c_str(), "%d %d", &out->width, &out->height) != 2)
        return false;
    std::string bytes;
    if (!RunCapture("convert " + ShellQuote(file + "[0]") + " " + options + " -depth 8 rgba:- 2>/dev/null",
                    &bytes))
        return false;
    out->rgba.assign(bytes.begin(), bytes.end());
    return out->rgba.size() == size_t(out->width) * out->height * 4;
}
