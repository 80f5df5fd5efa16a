#pragma once

#include <functional>
#include <string>

namespace standin {

struct JpegEncoding {
  int quality = 85;
  // Progressive (libjpeg's standard scans) instead of baseline.
  bool progressive = false;
};

// JPEG bytes of a `width` x `height` RGB picture whose row y `fillRow(y,
// row)` writes as width x 3 bytes; empty if the encoder fails.
std::string encodeJpeg(int width, int height, const std::function<void(int y, unsigned char* row)>& fillRow,
                       JpegEncoding encoding = {});

}  // namespace standin
