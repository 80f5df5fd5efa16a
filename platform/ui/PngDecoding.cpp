// PNG pictures through libpng's own reader, so that what it keeps of a
// file's chunks is ours to bound.
#include <png.h>

#include <bit>
#include <climits>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include "platform/ui/ImageCodecs.h"

namespace platform::codecs {

namespace {

// A picture needs none of a PNG's text, and no single ancillary chunk of
// more than this; the chunks it does read (palette, transparency) are small.
constexpr png_alloc_size_t kMaximumChunkBytes = 1u << 20;
constexpr png_uint_32 kMaximumCachedChunks = 16;

struct MemoryReader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > reader->bytes.size() - reader->at) png_error(png, "truncated");
  std::memcpy(out, reader->bytes.data() + reader->at, length);
  reader->at += length;
}

[[noreturn]] void pngFail(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void pngQuiet(png_structp, png_const_charp) {}

// Everything the reader needs after a longjmp lives here, outside the
// frame that calls setjmp, and is released by its destructor.
struct PngRead {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<std::uint8_t> pixels;
  std::vector<png_bytep> rows;
  ~PngRead() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Reads up to the first pixels: header, palette and transparency; every
// other chunk is skipped unread, and none is kept. False on any fault.
bool readHeader(PngRead& read, MemoryReader& reader) {
  read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngQuiet);
  if (!read.png) return false;
  read.info = png_create_info_struct(read.png);
  if (!read.info) return false;
  if (setjmp(png_jmpbuf(read.png))) return false;
  png_set_read_fn(read.png, &reader, readFromMemory);
  // Text (tEXt, zTXt, iTXt) and every other chunk but the picture's own are
  // skipped without inflating; a few skipped chunks' worth of memory at most.
  png_set_keep_unknown_chunks(read.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_chunk_cache_max(read.png, kMaximumCachedChunks);
  png_set_chunk_malloc_max(read.png, kMaximumChunkBytes);
  png_read_info(read.png, read.info);
  return true;
}

// Decoded straight into the picture's own words (0xAARRGGBB in native byte
// order) with straight alpha; false on any fault in the pixel data.
bool readPixels(PngRead& read, int height, int stride) {
  if (setjmp(png_jmpbuf(read.png))) return false;
  png_structp png = read.png;
  png_infop info = read.info;
  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  } else {
    png_set_swap_alpha(png);
    png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(png_get_image_width(png, info)) * 4) return false;
  for (int y = 0; y < height; ++y) read.rows[static_cast<std::size_t>(y)] = read.pixels.data() + static_cast<std::size_t>(y) * stride;
  png_read_image(png, read.rows.data());
  return true;
}

}  // namespace

ImageRef decodePng(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options) {
  PngRead read;
  MemoryReader reader{bytes};
  if (!readHeader(read, reader)) return nullptr;
  const png_uint_32 pngWidth = png_get_image_width(read.png, read.info);
  const png_uint_32 pngHeight = png_get_image_height(read.png, read.info);
  if (!withinLimits(pngWidth, pngHeight, options)) return nullptr;
  const int width = static_cast<int>(pngWidth);
  const int height = static_cast<int>(pngHeight);
  const int stride = strideFor(width);
  try {
    read.pixels.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    read.rows.resize(static_cast<std::size_t>(height));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!readPixels(read, height, stride)) return nullptr;
  constexpr bool kLittleEndian = std::endian::native == std::endian::little;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* in = read.pixels.data() + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x, in += 4) {
      const unsigned a = kLittleEndian ? in[3] : in[0];
      if (a == 255) continue;  // the bytes already are the word
      const std::uint32_t word = kLittleEndian ? packPremultiplied(in[2], in[1], in[0], a)
                                               : packPremultiplied(in[1], in[2], in[3], a);
      std::memcpy(in, &word, 4);
    }
  }
  return std::make_shared<Image>(width, height, stride, std::move(read.pixels));
}

std::optional<std::pair<int, int>> pngHeaderSize(std::span<const std::uint8_t> bytes) {
  PngRead read;
  MemoryReader reader{bytes};
  if (!readHeader(read, reader)) return std::nullopt;
  return std::pair{static_cast<int>(std::min<png_uint_32>(png_get_image_width(read.png, read.info), INT32_MAX)),
                   static_cast<int>(std::min<png_uint_32>(png_get_image_height(read.png, read.info), INT32_MAX))};
}

}  // namespace platform::codecs
