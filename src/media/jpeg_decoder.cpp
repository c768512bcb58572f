// JPEG files through libjpeg-turbo. libjpeg leaves a fatal error by jumping
// (longjmp) back to a setjmp; the two functions that hold the setjmp, and the
// callbacks libjpeg calls, keep no C++ object with a destructor, so the jump
// never passes over one. The pixel buffer is made between them, after the
// header's size has been checked.
//
// Data that libjpeg can only patch over (the file ends early, a bad Huffman
// code, a lost restart marker) marks the picture damaged: it is not shown
// half grey. Progressive files are held to a number of scans and the decoder
// to a memory budget, so that a small file cannot keep it busy for minutes.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <vector>

#include "media/picture_formats.h"

namespace {

constexpr int kJpegMaxScans = 500;
constexpr long kJpegMaxMemory = 512L * 1024 * 1024;

struct JpegErrors {
  jpeg_error_mgr mgr;  // first: libjpeg's pointer to it is a pointer to this
  std::jmp_buf jump;
  bool damaged;
};

// Everything libjpeg works on, in plain C structures only.
struct JpegJob {
  jpeg_decompress_struct info;
  JpegErrors errors;
  jpeg_progress_mgr progress;
};

void JpegFail(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Warnings are never printed (the screen belongs to the game); the ones
// that mean lost picture data are remembered.
void JpegWarning(j_common_ptr info, int level) {
  if (level >= 0) return;
  switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
      reinterpret_cast<JpegErrors*>(info->err)->damaged = true;
      break;
    default:
      break;
  }
}

void JpegSilent(j_common_ptr) {}

void JpegProgress(j_common_ptr info) {
  if (info->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kJpegMaxScans) {
    info->err->msg_code = JERR_NOT_COMPILED;  // any fatal code: the file is refused
    info->err->error_exit(info);
  }
}

bool JpegReadHeader(JpegJob& job, const unsigned char* data, size_t size) {
  if (setjmp(job.errors.jump)) return false;
  jpeg_create_decompress(&job.info);
  job.info.mem->max_memory_to_use = kJpegMaxMemory;
  job.progress.progress_monitor = JpegProgress;
  job.info.progress = &job.progress;
  jpeg_mem_src(&job.info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&job.info, TRUE);
  // Printing inks are turned into screen colours by hand; everything else
  // comes out as red, green, blue and an opaque alpha.
  const J_COLOR_SPACE in = job.info.jpeg_color_space;
  job.info.out_color_space = in == JCS_CMYK || in == JCS_YCCK ? JCS_CMYK : JCS_EXT_RGBA;
  return true;
}

// Fills `pixels` (width x height x 4 bytes) row by row.
bool JpegReadRows(JpegJob& job, unsigned char* pixels) {
  if (setjmp(job.errors.jump)) return false;
  jpeg_start_decompress(&job.info);
  if (job.info.output_width != job.info.image_width ||
      job.info.output_height != job.info.image_height || job.info.output_components != 4)
    return false;
  while (job.info.output_scanline < job.info.output_height) {
    JSAMPROW row =
        pixels + static_cast<size_t>(job.info.output_scanline) * job.info.output_width * 4;
    jpeg_read_scanlines(&job.info, &row, 1);
  }
  jpeg_finish_decompress(&job.info);
  return true;
}

// CMYK (or YCCK turned into CMYK) to RGB; files written by Adobe programs
// store the inks inverted.
void CmykToRgb(std::vector<unsigned char>& rgba, bool inverted) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    unsigned k = rgba[i + 3];
    if (!inverted) k = 255 - k;
    for (size_t c = 0; c < 3; ++c) {
      const unsigned ink = inverted ? rgba[i + c] : 255u - rgba[i + c];
      rgba[i + c] = static_cast<unsigned char>((ink * k + 127) / 255);
    }
    rgba[i + 3] = 255;
  }
}

}  // namespace

DecodeResult DecodeJpeg(std::string_view file, PicturePixels& out) {
  JpegJob job{};
  job.info.err = jpeg_std_error(&job.errors.mgr);
  job.errors.mgr.error_exit = JpegFail;
  job.errors.mgr.emit_message = JpegWarning;
  job.errors.mgr.output_message = JpegSilent;
  DecodeResult result = DecodeResult::Damaged;
  PicturePixels pixels;
  if (JpegReadHeader(job, reinterpret_cast<const unsigned char*>(file.data()), file.size())) {
    if (!PictureSizeAllowed(job.info.image_width, job.info.image_height)) {
      result = DecodeResult::TooLarge;
    } else {
      pixels.width = static_cast<int>(job.info.image_width);
      pixels.height = static_cast<int>(job.info.image_height);
      pixels.rgba.resize(static_cast<size_t>(pixels.width) * pixels.height * 4);
      if (JpegReadRows(job, pixels.rgba.data()) && !job.errors.damaged) {
        if (job.info.out_color_space == JCS_CMYK) CmykToRgb(pixels.rgba, job.info.saw_Adobe_marker);
        result = DecodeResult::Ok;
      }
    }
  }
  jpeg_destroy_decompress(&job.info);
  if (result == DecodeResult::Ok) out = std::move(pixels);
  return result;
}
