#include "tools/places-standin/RequestLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <nlohmann/json.hpp>

#include "tools/places-standin/QueryText.h"

namespace standin {

namespace {

void cutOut(std::string& text, const std::string& secret) {
  if (secret.empty()) return;
  for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
    text.replace(at, secret.size(), kMaskedKey);
  }
}

}  // namespace

platform::Result<std::shared_ptr<RequestLog>> RequestLog::open(const std::filesystem::path& file, std::string apiKey) {
  const auto refused = [&file](const std::string& why) {
    return platform::Error{"RequestLog", 1, {{platform::Error::kDescriptionKey, "the request log " + file.string() + why}}};
  };
  // Looked at first, so that a FIFO or a device is never opened; the flags
  // and the second look at what was opened close the gap after it.
  struct stat status {};
  if (::lstat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return refused(" is not a regular file");
  const int fd =
      ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return refused(errno == ELOOP ? " is not a regular file" : " cannot be written");
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return refused(" is not a regular file");
  }
  return std::shared_ptr<RequestLog>(new RequestLog(fd, std::move(apiKey)));
}

RequestLog::~RequestLog() { ::close(fd_); }

void RequestLog::record(std::string_view method, std::string_view target, int status) {
  const auto question = target.find('?');
  std::string path(target.substr(0, question));
  std::string query = question == std::string_view::npos ? std::string() : withKeyMasked(target.substr(question + 1));
  cutOut(path, apiKey_);
  cutOut(query, apiKey_);
  const nlohmann::json line = {{"method", method}, {"path", path}, {"query", query}, {"status", status}};
  // Bytes that are not UTF-8 arrive from clients too; they are replaced, not thrown over.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::lock_guard lock(mutex_);
  // A write that fails drops the rest of the line: the answer has gone already.
  for (std::string_view rest = text; !rest.empty();) {
    const ssize_t wrote = ::write(fd_, rest.data(), rest.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    rest.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

}  // namespace standin
