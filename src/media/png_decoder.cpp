// PNG files through libpng. libpng leaves an error by jumping (longjmp) back
// to a setjmp; the two functions that hold the setjmp, and the callbacks
// libpng calls, keep no C++ object with a destructor, so the jump never
// passes over one. The header is read first and the size checked before the
// pixel buffer is made between them. Every bit depth, colour type and
// interlacing comes out as 8-bit RGBA, the samples as stored (16-bit ones
// scaled down), as the program has always shown them; libpng's simplified
// reader is not used, since it loses rows of interlaced 16-bit pictures.
#include <png.h>

#include <cstring>
#include <utility>
#include <vector>

#include "media/picture_formats.h"

namespace {

// Everything libpng works on, in plain C structures only.
struct PngJob {
  png_structp png;
  png_infop info;
  const unsigned char* data;
  size_t size;
  size_t at;
};

void PngRead(png_structp png, png_bytep to, size_t wanted) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  if (wanted > job->size - job->at) png_error(png, "the file ends early");
  std::memcpy(to, job->data + job->at, wanted);
  job->at += wanted;
}

void PngFail(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

// Warnings are never printed: the screen belongs to the game.
void PngWarning(png_structp, png_const_charp) {}

bool PngReadHeader(PngJob& job) {
  if (setjmp(png_jmpbuf(job.png))) return false;
  png_set_read_fn(job.png, &job, PngRead);
  png_read_info(job.png, job.info);
  return true;
}

// Fills the rows (width x 4 bytes each) after the header was read.
bool PngReadPixels(PngJob& job, png_bytep* rows) {
  if (setjmp(png_jmpbuf(job.png))) return false;
  png_set_expand(job.png);  // colour tables, small grey levels, transparency
  png_set_scale_16(job.png);
  png_set_gray_to_rgb(job.png);
  png_set_add_alpha(job.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(job.png);
  png_read_update_info(job.png, job.info);
  if (png_get_rowbytes(job.png, job.info) !=
      static_cast<size_t>(png_get_image_width(job.png, job.info)) * 4)
    return false;
  png_read_image(job.png, rows);
  png_read_end(job.png, nullptr);
  return true;
}

}  // namespace

DecodeResult DecodePng(std::string_view file, PicturePixels& out) {
  PngJob job{};
  job.data = reinterpret_cast<const unsigned char*>(file.data());
  job.size = file.size();
  job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarning);
  if (!job.png) return DecodeResult::Damaged;
  job.info = png_create_info_struct(job.png);
  DecodeResult result = DecodeResult::Damaged;
  PicturePixels pixels;
  if (job.info && PngReadHeader(job)) {
    const png_uint_32 w = png_get_image_width(job.png, job.info);
    const png_uint_32 h = png_get_image_height(job.png, job.info);
    if (!PictureSizeAllowed(w, h)) {
      result = DecodeResult::TooLarge;
    } else {
      pixels.width = static_cast<int>(w);
      pixels.height = static_cast<int>(h);
      pixels.rgba.resize(static_cast<size_t>(w) * h * 4);
      std::vector<png_bytep> rows(h);
      for (png_uint_32 y = 0; y < h; ++y) rows[y] = &pixels.rgba[static_cast<size_t>(y) * w * 4];
      if (PngReadPixels(job, rows.data())) result = DecodeResult::Ok;
    }
  }
  png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
  if (result == DecodeResult::Ok) out = std::move(pixels);
  return result;
}
