// JPEG pictures through libjpeg, with a bound on the work of a decode and
// the Exif orientation applied.
#include <cstdio>  // jpeglib.h needs FILE
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/ui/ExifOrientation.h"
#include "platform/ui/ImageCodecs.h"
#include "platform/ui/JpegMarkers.h"

namespace platform::codecs {

namespace {

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  bool dataEnded = false;    // the bytes ended before an end-of-image marker
  bool dataMissing = false;  // a scan's coded data stopped short
};

[[noreturn]] void jpegFail(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Warnings go unsaid; data that ended early is noted, since the decoder
// fills what is missing with grey and would call that a picture.
void jpegWarn(j_common_ptr info, int level) {
  if (level >= 0) return;
  auto* error = reinterpret_cast<JpegError*>(info->err);
  if (info->err->msg_code == JWRN_JPEG_EOF) error->dataEnded = true;
  if (info->err->msg_code == JWRN_HIT_MARKER) error->dataMissing = true;
}

// Faults leave the decode by longjmp to `error.jump`; warnings are noted.
void useErrors(jpeg_decompress_struct& info, JpegError& error) {
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpegFail;
  error.manager.emit_message = jpegWarn;
}

// Stops a decode whose scans, or the blocks they visit, pass the budget.
// libjpeg calls it once per row of blocks while it reads, in every scan.
struct WorkBudget {
  jpeg_progress_mgr manager;
  int scanSeen = 0;
  std::uint64_t blockVisits = 0;
};

void checkWork(j_common_ptr common) {
  if (!common->is_decompressor) return;
  auto* info = reinterpret_cast<j_decompress_ptr>(common);
  auto* budget = reinterpret_cast<WorkBudget*>(info->progress);
  if (info->input_scan_number == budget->scanSeen) return;
  budget->scanSeen = info->input_scan_number;
  if (budget->scanSeen > kMaximumJpegScans) jpegFail(common);
  for (int i = 0; i < info->comps_in_scan; ++i) {
    const jpeg_component_info* component = info->cur_comp_info[i];
    budget->blockVisits += static_cast<std::uint64_t>(component->width_in_blocks) * component->height_in_blocks;
  }
  if (budget->blockVisits > kMaximumJpegBlockVisits) jpegFail(common);
}

// Working memory libjpeg may take beside the output rows: a progressive
// picture keeps every coefficient of the whole picture, two bytes each, so
// a header claiming a huge progressive picture fails here instead of
// setting aside hundreds of MiB.
constexpr long kJpegWorkingBytes = 96L * 1024L * 1024L;

// The scale in eighths to decode at: the smallest that still covers the fit
// size, and never one beyond the limits while a smaller one is within them,
// so that a photo bigger than the budget still shows; without a fit size,
// the natural size.
int jpegEighths(const jpeg_decompress_struct& info, const ImageDecodeOptions& options) {
  if (options.fitWidth <= 0 || options.fitHeight <= 0) return 8;
  auto scaled = [&info](int eighths) {
    return std::pair{(static_cast<std::uint64_t>(info.image_width) * eighths + 7) / 8,
                     (static_cast<std::uint64_t>(info.image_height) * eighths + 7) / 8};
  };
  int eighths = 1;
  while (eighths < 8) {
    const auto [width, height] = scaled(eighths);
    if (width >= static_cast<std::uint64_t>(options.fitWidth) && height >= static_cast<std::uint64_t>(options.fitHeight))
      break;
    ++eighths;
  }
  while (eighths > 1 && !withinLimits(scaled(eighths).first, scaled(eighths).second, options)) --eighths;
  return eighths;
}

// Everything that must be released after a longjmp lives outside the
// decoding frame's locals.
struct JpegBuffers {
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> row;
};

// Decodes into `out`; false on any fault. Nothing with a destructor lives in
// this frame, since a fault leaves it by longjmp.
bool decodeInto(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options, JpegBuffers& out,
                int& width, int& height, int& orientation) {
  jpeg_decompress_struct info;
  JpegError error;
  WorkBudget budget{};
  useErrors(info, error);
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kJpegWorkingBytes;
  budget.manager.progress_monitor = checkWork;
  info.progress = &budget.manager;
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  orientation = jpegOrientation(bytes);
  // The fit size is upright; the stored picture may lie on its side.
  ImageDecodeOptions stored = options;
  if (swapsSides(orientation)) std::swap(stored.fitWidth, stored.fitHeight);
  info.out_color_space = JCS_RGB;
  info.scale_num = static_cast<unsigned>(jpegEighths(info, stored));
  info.scale_denom = 8;
  jpeg_calc_output_dimensions(&info);
  if (!withinLimits(info.output_width, info.output_height, options)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  const int stride = strideFor(width);
  // A progressive picture is read whole here, scan by scan, so a picture
  // that fails its budget does so before its pixels are set aside.
  jpeg_start_decompress(&info);
  try {
    out.pixels.assign(static_cast<std::size_t>(stride) * height, 0);
    out.row.assign(static_cast<std::size_t>(width) * 3, 0);
  } catch (const std::bad_alloc&) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    const auto y = static_cast<std::size_t>(info.output_scanline);
    JSAMPROW rows[1] = {out.row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    const std::uint8_t* in = out.row.data();
    auto* words = reinterpret_cast<std::uint32_t*>(out.pixels.data() + y * static_cast<std::size_t>(stride));
    for (int x = 0; x < width; ++x, in += 3) words[x] = packPremultiplied(in[0], in[1], in[2], 255);
  }
  // Bytes that end inside a scan's coded data are a cut picture; a picture
  // that lacks only its end marker (some cameras write none) is whole.
  if (error.dataEnded && error.dataMissing) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

ImageRef decodeJpeg(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options) {
  JpegBuffers buffers;
  int width = 0;
  int height = 0;
  int orientation = 1;
  if (!decodeInto(bytes, options, buffers, width, height, orientation)) return nullptr;
  try {
    auto shown = orientPixels({width, height, strideFor(width), std::move(buffers.pixels)}, orientation);
    return std::make_shared<Image>(shown.width, shown.height, shown.stride, std::move(shown.pixels));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::optional<std::pair<int, int>> jpegHeaderSize(std::span<const std::uint8_t> bytes) {
  jpeg_decompress_struct info;
  JpegError error;
  useErrors(info, error);
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  const std::pair size{static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
  jpeg_destroy_decompress(&info);
  return size;
}

}  // namespace platform::codecs
