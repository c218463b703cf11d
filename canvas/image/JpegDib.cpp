#include "canvas/image/JpegDib.h"

// libjpeg's headers need FILE and size_t declared before them.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <string>

#include "canvas/image/DIBSection.h"
#include "canvas/image/ImageDecoding.h"
#include "core/VFile.h"
#include "platform/Himetric.h"
#include "platform/RegularFile.h"

namespace {

// What libjpeg may allocate for one picture (a progressive file keeps all its coefficients).
constexpr long kJpegMaxMemory = 512L << 20;

struct JpegErrorRecord {
    jpeg_error_mgr pub; // first: libjpeg sees only this part
    jmp_buf jump;
};

// Every scan of a progressive file is a pass over the whole picture, and a file of a few kilobytes can
// hold thousands of scans that add nothing. Real files have a few dozen at most; libjpeg's own tools stop
// such files with the same kind of limit.
void LimitScans(j_common_ptr cinfo) {
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kJpegMaxScans) {
        LogImageLibraryMessage("libjpeg", "too many scans");
        longjmp(reinterpret_cast<JpegErrorRecord*>(cinfo->err)->jump, 1);
    }
}

void JpegOutputMessage(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    LogImageLibraryMessage("libjpeg", text);
}

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    longjmp(reinterpret_cast<JpegErrorRecord*>(cinfo->err)->jump, 1);
}

void InitErrorRecord(JpegErrorRecord* record) {
    jpeg_std_error(&record->pub);
    record->pub.error_exit = JpegErrorExit;
    record->pub.output_message = JpegOutputMessage;
}

// The source manager over a VFile handle, as libjpeg's standard one is over a C stream.
struct VFileSource {
    jpeg_source_mgr pub; // first: libjpeg sees only this part
    VFile* file;
    bool started;
    JOCTET buffer[4096];
};

void InitSource(j_decompress_ptr cinfo) {
    reinterpret_cast<VFileSource*>(cinfo->src)->started = false;
}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
    VFileSource* src = reinterpret_cast<VFileSource*>(cinfo->src);
    size_t n = VFile::Read(src->buffer, 1, sizeof src->buffer, src->file);
    if (n == 0) {
        if (!src->started)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // A premature end: an end-of-image marker lets the decoder finish what it has.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = n;
    src->started = true;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    jpeg_source_mgr* src = cinfo->src;
    if (count <= 0)
        return;
    while (count > long(src->bytes_in_buffer)) {
        count -= long(src->bytes_in_buffer);
        (*src->fill_input_buffer)(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= size_t(count);
}

void TermSource(j_decompress_ptr) {}

// Everything one read needs, kept out of the frame that calls setjmp so that nothing there is lost or
// left undestroyed by the jump.
struct JpegRead {
    JpegErrorRecord error;
    jpeg_decompress_struct cinfo;
    VFileSource source;
    jpeg_progress_mgr progress;
    HDC dc;
    DIBSection* section;
    int* pixelWidth;
    JpegSize* size; // set: the header only, into *size
    int count;
};

// The picture's physical size by the JFIF density rule, from the output size.
void PhysicalSize(j_decompress_ptr cinfo, int* width, int* height) {
    const bool density = cinfo->saw_JFIF_marker && (cinfo->density_unit == 1 || cinfo->density_unit == 2) &&
                         cinfo->X_density != 0 && cinfo->Y_density != 0;
    *width = int(cinfo->output_width);
    *height = int(cinfo->output_height);
    if (density) {
        const double factor = cinfo->density_unit == 1 ? HimetricPerInch : HimetricPerCentimetre;
        *width = int(double(cinfo->output_width) / cinfo->X_density * factor);
        *height = int(double(cinfo->output_height) / cinfo->Y_density * factor);
    }
}

// Only plain data live in this frame: libjpeg's error exit jumps back into it.
int DecodeJpeg(JpegRead* r) {
    j_decompress_ptr cinfo = &r->cinfo;
    cinfo->err = &r->error.pub;
    if (setjmp(r->error.jump)) {
        jpeg_destroy_decompress(cinfo);
        return r->count;
    }
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = kJpegMaxMemory;
    r->progress.progress_monitor = LimitScans;
    cinfo->progress = &r->progress;
    r->source.pub.init_source = InitSource;
    r->source.pub.fill_input_buffer = FillInputBuffer;
    r->source.pub.skip_input_data = SkipInputData;
    r->source.pub.resync_to_restart = jpeg_resync_to_restart;
    r->source.pub.term_source = TermSource;
    r->source.pub.bytes_in_buffer = 0;
    r->source.pub.next_input_byte = nullptr;
    cinfo->src = &r->source.pub;

    jpeg_read_header(cinfo, TRUE);
    if (!ImageSizeAllowed(cinfo->image_width, cinfo->image_height)) {
        jpeg_destroy_decompress(cinfo);
        return 0;
    }
    if (r->size) {
        // The output size without decoding anything: what jpeg_start_decompress would give.
        jpeg_calc_output_dimensions(cinfo);
        if (cinfo->output_components == 3) {
            r->size->pixelWidth = int(cinfo->output_width);
            r->size->pixelHeight = int(cinfo->output_height);
            PhysicalSize(cinfo, &r->size->physicalWidth, &r->size->physicalHeight);
            r->count = 1;
        }
        jpeg_destroy_decompress(cinfo);
        return r->count;
    }
    jpeg_start_decompress(cinfo);
    *r->pixelWidth = int(cinfo->output_width);
    // Greyscale and CMYK pictures have no 3-component output and make no section.
    if (cinfo->output_components != 3 ||
        !r->section->Create(r->dc, int(cinfo->output_width), int(cinfo->output_height), 24, 0)) {
        jpeg_destroy_decompress(cinfo);
        return 0;
    }
    {
        const int width = int(cinfo->output_width);
        const int height = int(cinfo->output_height);
        int physicalWidth = 0, physicalHeight = 0;
        PhysicalSize(cinfo, &physicalWidth, &physicalHeight);
        r->section->SetPhysicalSize(physicalWidth, physicalHeight);
        // The scanline belongs to libjpeg's image pool, so jpeg_destroy frees it on every path.
        JSAMPARRAY line = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                      JDIMENSION(width) * 3, 1);
        while (cinfo->output_scanline < cinfo->output_height) {
            const int y = int(cinfo->output_scanline);
            jpeg_read_scanlines(cinfo, line, 1);
            const JSAMPLE* in = line[0];
            uint8_t* out = r->section->StoredRow(height - 1 - y);
            for (int x = 0; x < width; ++x, in += 3, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        }
        r->count = 1;
    }
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return r->count;
}

struct JpegWrite {
    JpegErrorRecord error;
    jpeg_compress_struct cinfo;
    FILE* file;
    const DIBSection* section;
    int quality;
};

// Only plain data live in this frame: libjpeg's error exit jumps back into it.
bool EncodeJpeg(JpegWrite* w) {
    j_compress_ptr cinfo = &w->cinfo;
    cinfo->err = &w->error.pub;
    if (setjmp(w->error.jump)) {
        jpeg_destroy_compress(cinfo);
        return false;
    }
    jpeg_create_compress(cinfo);
    jpeg_stdio_dest(cinfo, w->file);
    const DIBSection* section = w->section;
    const int width = section->Width();
    const int height = section->Height();
    cinfo->image_width = JDIMENSION(width);
    cinfo->image_height = JDIMENSION(height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, w->quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    JSAMPARRAY line = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                  JDIMENSION(width) * 3, 1);
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* in = section->StoredRow(y);
        JSAMPLE* out = line[0];
        for (int x = 0; x < width; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
        jpeg_write_scanlines(cinfo, line, 1);
    }
    // The standard destination flushes the stream and checks it here: a full disk is an encoder error.
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
    return true;
}

int ReadJpeg(HDC dc, const char* path, TAttachmentProvider* provider, DIBSection* section, int* pixelWidth,
             JpegSize* size) {
    VFile* file = VFile::Open(path, "rb", provider);
    if (!file)
        return kJpegOpenFailed;
    JpegRead* r = new (std::nothrow) JpegRead();
    if (!r) {
        VFile::Close(file);
        return 0;
    }
    InitErrorRecord(&r->error);
    r->source.file = file;
    r->dc = dc;
    r->section = section;
    r->pixelWidth = pixelWidth;
    r->size = size;
    r->count = 0;
    const int count = DecodeJpeg(r);
    delete r;
    VFile::Close(file);
    return count;
}

} // namespace

int JpegReadToDib(HDC dc, const char* path, TAttachmentProvider* provider, DIBSection* section,
                  int* pixelWidth) {
    return ReadJpeg(dc, path, provider, section, pixelWidth, nullptr);
}

bool JpegReadSize(const char* path, TAttachmentProvider* provider, JpegSize* size) {
    *size = JpegSize();
    return ReadJpeg(nullptr, path, provider, nullptr, nullptr, size) == 1;
}

bool JpegWriteFromDib(const char* path, DIBSection* section, int quality) {
    if (!section || !section->Bits() || section->BitsPerPixel() != 24)
        return false;
    FILE* file = OpenRegularStream(path, "wb"); // a FIFO or device is refused without waiting
    if (!file) {
        LogImageLibraryMessage("JPEG writer", (std::string("can't open ") + path).c_str());
        return false;
    }
    JpegWrite* w = new (std::nothrow) JpegWrite();
    bool ok = false;
    if (w) {
        InitErrorRecord(&w->error);
        w->file = file;
        w->section = section;
        w->quality = quality;
        ok = EncodeJpeg(w);
        delete w;
    }
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        LogImageLibraryMessage("JPEG writer", (std::string("can't write ") + path).c_str());
        std::remove(path);
    }
    return ok;
}
