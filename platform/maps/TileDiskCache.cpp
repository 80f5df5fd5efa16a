#include "platform/maps/TileDiskCache.h"

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Entry layout: these lines, then exactly `length` bytes of body.
//   placefinder-tile 1
//   expires <seconds since 1970>
//   length <bytes>
constexpr std::string_view kMagic = "placefinder-tile 1\n";
constexpr std::size_t kMaximumHeaderBytes = 128;

std::string header(double expires, std::size_t length) {
  char number[64];
  const auto end = std::to_chars(number, number + sizeof(number), expires).ptr;
  return std::string(kMagic) + "expires " + std::string(number, end) + "\nlength " + std::to_string(length) + "\n";
}

// The value of "<name> <value>\n" at the start of `text`, and the rest after it.
template <typename T>
bool readField(std::string_view& text, std::string_view name, T& value) {
  if (!text.starts_with(name) || text.size() <= name.size() || text[name.size()] != ' ') return false;
  text.remove_prefix(name.size() + 1);
  const auto newline = text.find('\n');
  if (newline == std::string_view::npos) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + newline, value);
  if (error != std::errc() || end != text.data() + newline) return false;
  text.remove_prefix(newline + 1);
  return true;
}

std::string temporaryName() {
  static std::atomic<unsigned long> counter{0};
  return ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

}  // namespace

fs::path TileDiskCache::pathFor(const TileKey& key) const {
  return root_ / std::to_string(key.z) / std::to_string(key.x) / (std::to_string(key.y) + ".tile");
}

std::optional<TileDiskCache::Entry> TileDiskCache::read(const TileKey& key) const {
  std::error_code error;
  const fs::path path = pathFor(key);
  const auto size = fs::file_size(path, error);
  if (error || size > maximumBodyBytes_ + kMaximumHeaderBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string contents(static_cast<std::size_t>(size), '\0');
  in.read(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (static_cast<std::size_t>(in.gcount()) != contents.size()) return std::nullopt;

  std::string_view text = contents;
  if (!text.starts_with(kMagic)) return std::nullopt;
  text.remove_prefix(kMagic.size());
  Entry entry;
  std::size_t length = 0;
  if (!readField(text, "expires", entry.expires) || !std::isfinite(entry.expires)) return std::nullopt;
  if (!readField(text, "length", length) || length != text.size()) return std::nullopt;
  entry.body.assign(text);
  return entry;
}

bool TileDiskCache::write(const TileKey& key, std::string_view body, double expires) const {
  if (body.size() > maximumBodyBytes_ || !std::isfinite(expires)) return false;
  const fs::path path = pathFor(key);
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) return false;
  const fs::path temporary = path.parent_path() / temporaryName();
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    const std::string head = header(expires, body.size());
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
    out.close();
    if (!out) {
      fs::remove(temporary, error);
      return false;
    }
  }
  fs::rename(temporary, path, error);
  if (error) {
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace platform
