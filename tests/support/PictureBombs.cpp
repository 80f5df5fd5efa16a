/*
 * Builds odd or hostile pictures byte by byte in memory for decoder tests. A PNG is a fixed
 * signature and an 8-bit grey IHDR followed by chunks of length, type, data and CRC. Its pixel or
 * text data is deflated by zlib in pieces, so a large claimed size never needs a large buffer. A
 * JPEG comes either from the shared encoder or from hand-written marker segments. An existing JPEG
 * is altered by splicing an APP1 segment in after SOI or by overwriting its SOF0 size fields.
 */
#include "tests/support/PictureBombs.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "tools/places-standin/JpegEncoder.h"

namespace testing_support {

namespace {

void putBigEndian(std::string& out, std::uint32_t value) {
  // Writes the most significant byte first: 0x0000012C becomes 00 00 01 2C.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void putChunk(std::string& out, const char* type, const std::string& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  // The CRC covers the type and the data but not the length, which is why type and data are joined
  // before hashing.
  const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
  putBigEndian(out, static_cast<std::uint32_t>(crc));
}

std::string pngStart(std::uint32_t width, std::uint32_t height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  putBigEndian(header, width);
  putBigEndian(header, height);
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, deflate, no filter, no interlace
  putChunk(png, "IHDR", header);
  return png;
}

// Deflate of `rows` rows of (1 + width) zero bytes, without holding them all.
std::string deflatedZeroRows(std::uint32_t width, std::uint32_t rows) {
  z_stream stream{};
  if (deflateInit(&stream, 9) != Z_OK) throw std::runtime_error("deflateInit");
  // Each row is a filter-type byte, where zero means no filter, followed by width grey bytes.
  // Width 100 gives 101 bytes, and the same buffer is reused for every row.
  std::vector<unsigned char> row(static_cast<std::size_t>(width) + 1, 0);
  std::vector<unsigned char> buffer(1 << 16);
  std::string out;
  // The loop runs rows+1 times; the extra pass feeds no input and finishes the stream with
  // Z_FINISH.
  for (std::uint32_t y = 0; y <= rows; ++y) {
    const bool last = y == rows;
    stream.next_in = row.data();
    stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
    // Keeps draining until deflate leaves free space in the 64 KiB buffer, which means it had no
    // more output to give for this input.
    do {
      stream.next_out = buffer.data();
      stream.avail_out = static_cast<uInt>(buffer.size());
      deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
    } while (stream.avail_out == 0 || (last && stream.avail_in != 0));
  }
  deflateEnd(&stream);
  return out;
}

}  // namespace

std::string zeroPng(std::uint32_t width, std::uint32_t height) {
  std::string png = pngStart(width, height);
  putChunk(png, "IDAT", deflatedZeroRows(width, height));
  putChunk(png, "IEND", "");
  return png;
}

std::string pngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
  std::string png = pngStart(width, height);
  // Only one row of 8 zero pixels follows, far fewer than the header's height rows of width
  // pixels, so a decoder that trusts the header runs out of data.
  putChunk(png, "IDAT", deflatedZeroRows(8, 1));
  putChunk(png, "IEND", "");
  return png;
}

std::string encodeJpeg(int width, int height, const std::function<void(int, unsigned char*)>& fillRow,
                       bool progressive) {
  return standin::encodeJpeg(width, height, fillRow, {95, progressive});
}

std::string solidJpeg(int width, int height, std::uint32_t rgb) {
  return encodeJpeg(width, height, [width, rgb](int, unsigned char* row) {
    for (int x = 0; x < width; ++x) {
      // Splits 0xRRGGBB into bytes, three per pixel: 0x336699 gives 0x33, 0x66 and 0x99.
      row[x * 3] = static_cast<unsigned char>(rgb >> 16);
      row[x * 3 + 1] = static_cast<unsigned char>(rgb >> 8);
      row[x * 3 + 2] = static_cast<unsigned char>(rgb);
    }
  });
}

std::string progressiveScanBomb(std::uint16_t width, std::uint16_t height, int scans) {
  auto segment = [](std::string& out, unsigned char marker, const std::string& body) {
    out.push_back(static_cast<char>(0xFF));
    out.push_back(static_cast<char>(marker));
    // The length counts its own two bytes but not the marker, so a 65-byte body is written with
    // length 67.
    const auto length = static_cast<std::uint16_t>(body.size() + 2);
    out.push_back(static_cast<char>(length >> 8));
    out.push_back(static_cast<char>(length & 0xFF));
    out += body;
  };
  std::string jpeg("\xFF\xD8", 2);
  segment(jpeg, 0xDB, std::string(1, '\0') + std::string(64, '\1'));  // one quantisation table of ones
  // Progressive frame: 8-bit YCbCr, 4:2:0, every component on table 0.
  std::string frame = {8, static_cast<char>(height >> 8), static_cast<char>(height & 0xFF),
                       static_cast<char>(width >> 8), static_cast<char>(width & 0xFF), 3};
  frame += std::string("\x01\x22\x00\x02\x11\x00\x03\x11\x00", 9);
  segment(jpeg, 0xC2, frame);
  // An AC table of one code (end of band), so every scan is well formed.
  std::string table(1, '\x10');
  table += std::string(1, '\x01') + std::string(15, '\0') + std::string(1, '\0');
  segment(jpeg, 0xC4, table);
  // Each scan: the whole AC band of the luma, no coded data at all.
  const std::string scan("\x01\x01\x00\x01\x3F\x00", 6);
  for (int i = 0; i < scans; ++i) segment(jpeg, 0xDA, scan);
  jpeg += std::string("\xFF\xD9", 2);
  return jpeg;
}

std::string textChunkPng(int chunks, std::size_t inflatedBytes) {
  std::string png = pngStart(1, 1);
  // Deflated once, the same text goes into every chunk.
  std::string text = "Comment";
  text.push_back('\0');
  text.push_back('\0');  // compression method: deflate
  {
    z_stream stream{};
    if (deflateInit(&stream, 9) != Z_OK) throw std::runtime_error("deflateInit");
    // Input comes in slices from one 1 MiB zero buffer. For example, 2.5 MiB goes in as slices of
    // 1, 1 and 0.5 MiB, and the last slice uses Z_FINISH. An inflatedBytes of zero still runs once
    // and finishes an empty stream.
    const std::vector<unsigned char> zeros(1 << 20, 0);
    std::vector<unsigned char> buffer(1 << 16);
    std::size_t left = inflatedBytes;
    do {
      const std::size_t part = std::min(left, zeros.size());
      left -= part;
      stream.next_in = const_cast<unsigned char*>(zeros.data());
      stream.avail_in = static_cast<uInt>(part);
      const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
      do {
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        deflate(&stream, flush);
        text.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
      } while (stream.avail_out == 0);
    } while (left > 0);
    deflateEnd(&stream);
  }
  for (int i = 0; i < chunks; ++i) putChunk(png, "zTXt", text);
  putChunk(png, "IDAT", deflatedZeroRows(1, 1));
  putChunk(png, "IEND", "");
  return png;
}

std::string exifWithOrientation(int orientation, bool bigEndian) {
  auto u16 = [bigEndian](std::string& out, unsigned value) {
    const char high = static_cast<char>((value >> 8) & 0xFF);
    const char low = static_cast<char>(value & 0xFF);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  };
  auto u32 = [&](std::string& out, std::uint32_t value) {
    if (bigEndian) {
      u16(out, value >> 16);
      u16(out, value & 0xFFFF);
    } else {
      u16(out, value & 0xFFFF);
      u16(out, value >> 16);
    }
  };
  std::string exif("Exif\0\0", 6);
  // The TIFF header is a byte-order mark, then 42 in that order, then the offset of the first
  // directory. That offset is counted from the start of the TIFF header, so it is 2 + 2 + 4 = 8.
  exif += bigEndian ? "MM" : "II";
  u16(exif, 42);
  u32(exif, 8);  // IFD0 right after the header
  u16(exif, 2);  // two entries: the picture's width, then its orientation
  u16(exif, 0x0100);
  u16(exif, 3);
  u32(exif, 1);
  u32(exif, 640);
  // With type 3 (SHORT) and count 1, the orientation sits in the first two of its four value
  // bytes, and the zero u16 after it fills the rest.
  u16(exif, 0x0112);
  u16(exif, 3);
  u32(exif, 1);
  u16(exif, static_cast<unsigned>(orientation));
  u16(exif, 0);
  u32(exif, 0);  // no next directory
  return exif;
}

std::string withApp1(const std::string& jpeg, const std::string& payload) {
  std::string segment("\xFF\xE1", 2);
  // The length counts its own two bytes plus the payload, so a 100-byte payload is written as 00
  // 66.
  const auto length = static_cast<std::uint16_t>(payload.size() + 2);
  segment.push_back(static_cast<char>(length >> 8));
  segment.push_back(static_cast<char>(length & 0xFF));
  segment += payload;
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

std::string jpegHeaderClaiming(std::uint16_t width, std::uint16_t height) {
  std::string jpeg = solidJpeg(8, 8, 0x808080);
  // SOF0: FF C0, length (2), precision (1), height (2), width (2).
  const auto at = jpeg.find("\xFF\xC0");
  if (at == std::string::npos) throw std::runtime_error("no SOF0");
  // After the marker come two length bytes and one precision byte, so height sits at offsets 5 and
  // 6 and width at offsets 7 and 8.
  jpeg[at + 5] = static_cast<char>(height >> 8);
  jpeg[at + 6] = static_cast<char>(height & 0xFF);
  jpeg[at + 7] = static_cast<char>(width >> 8);
  jpeg[at + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

}  // namespace testing_support
