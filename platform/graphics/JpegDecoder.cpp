#include "platform/graphics/JpegDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <cstring>

#include <jpeglib.h>

// JPEG through libjpeg-turbo. libjpeg reports errors by calling error_exit,
// which must not return: it longjmps to the setjmp in readJpeg, so readJpeg
// and the callbacks below it hold no object with a destructor; what must
// outlive an error (the pixels, the row buffer, the decompressor) belongs to
// decodeJpeg, which calls readJpeg.

namespace ui {

namespace {

// Each scan of a progressive file passes over the whole picture again, so a
// small file of many tiny scans can keep the worker busy far beyond its size
// (442 scans of 8192 x 4882 in 117 kB took 12 s). The scans of a picture may
// cost at most as much as 50 over the largest picture the limits allow, and
// there are never more than 500: encoders write about ten.
constexpr std::int64_t kScansOfTheLargestPicture = 50;
constexpr std::int64_t kMaxScans = 500;
// The decoder's own working memory (a progressive picture's coefficients take
// two bytes a sample): enough for the largest picture the limits allow with
// four full-resolution components. Past it libjpeg asks for a backing store,
// which this build does not have, and fails.
constexpr long kMaxDecoderMemory = 400'000'000;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    std::int64_t scansAllowed;
};

[[noreturn]] void onError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }

// Level -1 is a warning: corrupt data, data missing (libjpeg pads a truncated
// file and carries on), an inconsistent progression. Each refuses the picture,
// rather than showing grey where the data stopped. Other levels are trace
// messages.
void onMessage(j_common_ptr cinfo, int level) {
    if (level < 0) onError(cinfo);
}

void onOutput(j_common_ptr) {}

void onProgress(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number >
        reinterpret_cast<ErrorManager*>(cinfo->err)->scansAllowed)
        onError(cinfo);
}

// 0..255 * 0..255 / 255, rounded.
inline std::uint32_t scaled(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// One decoded sample of grey, RGB or CMYK as an opaque ARGB pixel.
std::uint32_t opaqueArgbOf(const unsigned char* in, int components, bool invertedInk) {
    std::uint32_t r, g, b;
    if (components == 1) {
        r = g = b = in[0];
    } else if (components == 3) {
        r = in[0], g = in[1], b = in[2];
    } else {
        // Plain CMYK to RGB: each colour is what of the paper its ink and
        // the black leave.
        std::uint32_t c = in[0], m = in[1], yellow = in[2], k = in[3];
        if (!invertedInk) c = 255 - c, m = 255 - m, yellow = 255 - yellow, k = 255 - k;
        r = scaled(c, k), g = scaled(m, k), b = scaled(yellow, k);
    }
    return 0xff000000u | (r << 16) | (g << 8) | b;
}

// Decodes into `pixels` (opaque ARGB), one scanline at a time through `row`.
// False on any error or warning of libjpeg's, a colour space other than grey,
// YCbCr/RGB or CMYK/YCCK, too many scans, or a picture over the limits
// (refused from the frame header, before `pixels` is sized).
bool readJpeg(jpeg_decompress_struct* cinfo, ErrorManager* errors, jpeg_progress_mgr* progress,
              std::string_view bytes, const PictureLimits* limits, std::vector<std::uint32_t>* pixels,
              std::vector<unsigned char>* row, int* width, int* height) {
    if (setjmp(errors->jump)) return false;

    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = kMaxDecoderMemory;
    progress->progress_monitor = onProgress;
    cinfo->progress = progress;
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return false;
    if (!pictureSizeAllowed(cinfo->image_width, cinfo->image_height, *limits)) return false;
    const std::int64_t pictureSize = static_cast<std::int64_t>(cinfo->image_width) * cinfo->image_height;
    errors->scansAllowed = std::min(kMaxScans, kScansOfTheLargestPicture * limits->maxPixels / pictureSize);

    int components = 0;
    switch (cinfo->jpeg_color_space) {
        case JCS_GRAYSCALE:
            cinfo->out_color_space = JCS_GRAYSCALE;
            components = 1;
            break;
        case JCS_YCbCr:
        case JCS_RGB:
            cinfo->out_color_space = JCS_RGB;
            components = 3;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            cinfo->out_color_space = JCS_CMYK;
            components = 4;
            break;
        default: return false;
    }
    jpeg_start_decompress(cinfo);
    if (cinfo->output_components != components || cinfo->output_width != cinfo->image_width ||
        cinfo->output_height != cinfo->image_height)
        return false;

    const std::size_t w = cinfo->output_width, h = cinfo->output_height;
    // Adobe's files, the usual CMYK ones, store each ink inverted.
    const bool invertedInk = components == 4 && cinfo->saw_Adobe_marker;
    pixels->resize(w * h);
    row->resize(w * static_cast<std::size_t>(components));
    while (cinfo->output_scanline < cinfo->output_height) {
        const std::size_t y = cinfo->output_scanline;
        JSAMPROW rows[1] = {row->data()};
        if (jpeg_read_scanlines(cinfo, rows, 1) != 1) return false;
        std::uint32_t* out = pixels->data() + y * w;
        const unsigned char* in = row->data();
        for (std::size_t x = 0; x < w; ++x, in += components) out[x] = opaqueArgbOf(in, components, invertedInk);
    }
    jpeg_finish_decompress(cinfo);
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

struct Decompressor {
    jpeg_decompress_struct cinfo;
    Decompressor() { std::memset(&cinfo, 0, sizeof cinfo); }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

}  // namespace

std::optional<DecodedPicture> decodeJpeg(std::string_view bytes, const PictureLimits& limits) {
    if (pictureFormatOf(bytes) != PictureFormat::Jpeg) return std::nullopt;
    ErrorManager errors;
    errors.scansAllowed = kMaxScans;
    Decompressor decompressor;
    decompressor.cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    errors.base.output_message = onOutput;
    jpeg_progress_mgr progress{};
    std::vector<unsigned char> row;
    DecodedPicture picture;
    if (!readJpeg(&decompressor.cinfo, &errors, &progress, bytes, &limits, &picture.pixels, &row, &picture.width,
                  &picture.height))
        return std::nullopt;
    return picture;
}

}  // namespace ui
