#include "tools/places-standin/JpegEncoder.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>
#include <new>
#include <vector>

namespace standin {

namespace {

// libjpeg's error_exit must not return; it jumps back to the encoder's frame.
struct JpegErrors {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Encodes into `out` (libjpeg's own buffer); false on an encoder error.
// Nothing with a destructor lives in this frame, since an error leaves it by
// longjmp; `row` is the caller's.
bool encode(int width, int height, const std::function<void(int, unsigned char*)>& fillRow, JpegEncoding encoding,
            std::vector<unsigned char>& row, unsigned char** out, unsigned long* size) {
  jpeg_compress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, out, size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, encoding.quality, TRUE);
  if (encoding.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    fillRow(static_cast<int>(info.next_scanline), row.data());
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::string encodeJpeg(int width, int height, const std::function<void(int, unsigned char*)>& fillRow,
                       JpegEncoding encoding) {
  if (width <= 0 || height <= 0) return {};
  unsigned char* out = nullptr;
  unsigned long size = 0;
  std::string bytes;
  try {
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    if (encode(width, height, fillRow, encoding, row, &out, &size) && out != nullptr)
      bytes.assign(reinterpret_cast<const char*>(out), size);
  } catch (const std::bad_alloc&) {
    bytes.clear();
  }
  std::free(out);
  return bytes;
}

}  // namespace standin
