#include "platform/capture/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

#include "platform/capture/CaptureError.h"

namespace platform {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back into decodeInto(), whose frame holds no C++ objects with
// destructors, so the jump skips nothing.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  info->err->format_message(info, manager->message);
  std::longjmp(manager->jump, 1);
}

void onMessage(j_common_ptr /*info*/, int /*level*/) {}

// Opens the picture and reports its size; the frame is allocated by the
// caller between the two steps, outside the jump's reach.
enum class Step { header, pixels };

bool run(jpeg_decompress_struct& info, ErrorManager& errors, Step step, VideoFrame* frame) {
  if (setjmp(errors.jump)) return false;
  if (step == Step::header) {
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    if (info.image_width > kMaxPictureSide || info.image_height > kMaxPictureSide) {
      std::snprintf(errors.message, sizeof errors.message, "picture larger than %d pixels a side", kMaxPictureSide);
      return false;
    }
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    info.out_color_space = JCS_EXT_BGRA;
#else
    info.out_color_space = JCS_EXT_ARGB;
#endif
    jpeg_start_decompress(&info);
    return true;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(frame->row(static_cast<int>(info.output_scanline)));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

Error badPicture(const std::string& why) {
  return CaptureError::make(CaptureError::kBadPicture, "JPEG picture cannot be decoded: " + why);
}

}  // namespace

Result<VideoFrame> decodeJpeg(std::span<const std::uint8_t> data) {
  if (data.empty()) return badPicture("no data");
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  errors.base.emit_message = onMessage;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));

  VideoFrame frame;
  bool ok = run(info, errors, Step::header, nullptr);
  if (ok) {
    const auto width = static_cast<int>(info.output_width);
    const auto height = static_cast<int>(info.output_height);
    if (info.output_components != 4) {
      jpeg_destroy_decompress(&info);
      return badPicture("unexpected pixel layout");
    }
    frame = VideoFrame(width, height);
    ok = run(info, errors, Step::pixels, &frame);
  }
  const std::string message = errors.message;
  jpeg_destroy_decompress(&info);
  if (!ok) return badPicture(message.empty() ? "not a JPEG picture" : message);
  return frame;
}

}  // namespace platform
