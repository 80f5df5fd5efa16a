#include "platform/maps/TileDiskCache.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <system_error>
#include <vector>

#include "platform/core/BoundedFile.h"
#include "platform/core/SafeFileWrite.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Entry layout: these lines, then exactly `length` bytes of body.
//   placefinder-tile 2
//   expires <seconds since 1970>
//   lifetime <seconds it was fresh for when stored>
//   etag <the ETag as sent, possibly empty>
//   modified <the Last-Modified date as sent, possibly empty>
//   length <bytes>
// Entries of the first layout (no validators) read as missing.
constexpr std::string_view kMagic = "placefinder-tile 2\n";
constexpr std::size_t kMaximumValidatorBytes = 256;
constexpr std::size_t kMaximumHeaderBytes = 128 + 2 * kMaximumValidatorBytes;

// A validator goes on one line of the header; one that cannot is dropped.
std::string validator(const std::string& text) {
  if (text.size() > kMaximumValidatorBytes || text.find_first_of("\r\n") != std::string::npos) return {};
  return text;
}

std::string header(const TileDiskCache::Entry& entry) {
  char number[64];
  const auto end = std::to_chars(number, number + sizeof(number), entry.expires).ptr;
  char lifetime[64];
  const auto lifetimeEnd = std::to_chars(lifetime, lifetime + sizeof(lifetime), entry.lifetime).ptr;
  return std::string(kMagic) + "expires " + std::string(number, end) + "\nlifetime " +
         std::string(lifetime, lifetimeEnd) + "\netag " + validator(entry.etag) +
         "\nmodified " + validator(entry.lastModified) + "\nlength " + std::to_string(entry.body.size()) + "\n";
}

// The text of "<name> <text>\n" at the start of `text`, and the rest after it.
bool readText(std::string_view& text, std::string_view name, std::string& value) {
  if (!text.starts_with(name) || text.size() <= name.size() || text[name.size()] != ' ') return false;
  text.remove_prefix(name.size() + 1);
  const auto newline = text.find('\n');
  if (newline == std::string_view::npos) return false;
  value.assign(text.substr(0, newline));
  text.remove_prefix(newline + 1);
  return true;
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

// A write takes milliseconds: a temporary file this old was left by a
// writer that died before its rename.
constexpr auto kAbandonedTemporaryAge = std::chrono::minutes(5);

}  // namespace

fs::path TileDiskCache::pathFor(const TileKey& key) const {
  return root_ / std::to_string(key.z) / std::to_string(key.x) / (std::to_string(key.y) + ".tile");
}

// What the bound folder holds in all, as last counted from the folder itself
// plus this cache's changes since. Other caches and programs may write the
// same folder, so the count is taken again from the folder after every
// slice of bytes written here.
struct TileDiskCache::Usage {
  std::mutex mutex;
  std::optional<std::uintmax_t> bytes;
  std::uintmax_t writtenSinceCount = 0;
};

namespace {

struct Found {
  fs::file_time_type used;
  std::uintmax_t size;
  fs::path path;
};

struct Walk {
  std::vector<Found> entries;
  std::uintmax_t bytes = 0;  // of the entries and of the temporary files of writers at work
};

// The entries anywhere under `root` (other caches' and those of older
// layouts too), and the bytes they hold; temporary files of writers long
// gone are removed on the way. Links to folders are not followed.
Walk walk(const fs::path& root) {
  Walk found;
  const auto abandoned = fs::file_time_type::clock::now() - kAbandonedTemporaryAge;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) {
      error.clear();
      continue;
    }
    const auto size = it->file_size(error);
    const auto used = it->last_write_time(error);
    if (error) {
      error.clear();
      continue;
    }
    if (SafeFileWrite::isTemporaryName(it->path())) {
      if (used < abandoned && fs::remove(it->path(), error)) continue;
      error.clear();
      found.bytes += size;
    } else if (it->path().extension() == ".tile") {
      found.entries.push_back({used, size, it->path()});
      found.bytes += size;
    }
  }
  return found;
}

}  // namespace

TileDiskCache::TileDiskCache(fs::path root, std::size_t maximumBodyBytes, std::size_t maximumBytes,
                             fs::path boundFolder)
    : root_(std::move(root)),
      boundFolder_(boundFolder.empty() ? root_ : std::move(boundFolder)),
      maximumBodyBytes_(maximumBodyBytes),
      maximumBytes_(maximumBytes),
      usage_(std::make_shared<Usage>()) {}

std::uintmax_t TileDiskCache::bytes() const {
  std::lock_guard lock(usage_->mutex);
  if (!usage_->bytes) count();
  return *usage_->bytes;
}

std::uintmax_t TileDiskCache::slice() const {
  return std::max<std::uintmax_t>(1, maximumBytes_ / 32);
}

// Between two counts each program writes less than a slice, so a count that
// leaves room for two slices holds the bound while two programs write; past
// that, the least recently used entries go until a tenth of the bound is
// free. The modification time of an entry is the time it was last read or
// written.
void TileDiskCache::count() const {
  Walk found = walk(boundFolder_);
  std::uintmax_t total = found.bytes;
  const std::uintmax_t room = 2 * slice();
  if (total + room > maximumBytes_) {
    std::sort(found.entries.begin(), found.entries.end(),
              [](const Found& a, const Found& b) { return a.used < b.used; });
    const std::uintmax_t target = maximumBytes_ - maximumBytes_ / 10;
    for (const auto& entry : found.entries) {
      if (total <= target) break;
      std::error_code error;
      if (fs::remove(entry.path, error)) total -= entry.size;
    }
  }
  usage_->bytes = total;
  usage_->writtenSinceCount = 0;
}

void TileDiskCache::changed(std::uintmax_t added, std::uintmax_t removed) const {
  std::lock_guard lock(usage_->mutex);
  usage_->writtenSinceCount += added;
  if (usage_->bytes) *usage_->bytes = *usage_->bytes + added - std::min(removed, *usage_->bytes + added);
  if (usage_->bytes && usage_->writtenSinceCount < slice() && *usage_->bytes + 2 * slice() <= maximumBytes_) return;
  count();
}

std::optional<TileDiskCache::Entry> TileDiskCache::read(const TileKey& key) const {
  const fs::path path = pathFor(key);
  const auto contents = readBoundedFile(path, maximumBodyBytes_ + kMaximumHeaderBytes);
  if (!contents) return std::nullopt;

  std::string_view text = contents.value();
  if (!text.starts_with(kMagic)) return std::nullopt;
  text.remove_prefix(kMagic.size());
  Entry entry;
  std::size_t length = 0;
  if (!readField(text, "expires", entry.expires) || !std::isfinite(entry.expires)) return std::nullopt;
  if (!readField(text, "lifetime", entry.lifetime) || !std::isfinite(entry.lifetime)) return std::nullopt;
  if (!readText(text, "etag", entry.etag) || !readText(text, "modified", entry.lastModified)) return std::nullopt;
  if (!readField(text, "length", length) || length != text.size()) return std::nullopt;
  entry.body.assign(text);
  std::error_code error;
  fs::last_write_time(path, fs::file_time_type::clock::now(), error);  // used now
  return entry;
}

void TileDiskCache::remove(const TileKey& key) const {
  const fs::path path = pathFor(key);
  std::error_code error;
  const auto size = fs::file_size(path, error);
  if (error) return;
  if (fs::remove(path, error)) changed(0, size);
}

bool TileDiskCache::write(const TileKey& key, const Entry& entry) const {
  if (entry.body.size() > maximumBodyBytes_ || !std::isfinite(entry.expires) || !std::isfinite(entry.lifetime))
    return false;
  const fs::path path = pathFor(key);
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) return false;
  const auto before = fs::file_size(path, error);
  const std::uintmax_t replaced = error ? 0 : before;
  const std::string head = header(entry);
  // A lost entry is fetched again, so the write need not wait for the disk.
  auto file = SafeFileWrite::begin(path, SafeFileWrite::Flush::no);
  if (!file || file.value().append(head) || file.value().append(entry.body) || file.value().commit()) return false;
  fs::last_write_time(path, fs::file_time_type::clock::now(), error);  // used now, to the clock's precision
  const std::uintmax_t written = head.size() + entry.body.size();
  changed(written, replaced);
  return true;
}

}  // namespace platform
