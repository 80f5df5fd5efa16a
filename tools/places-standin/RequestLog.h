#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace standin {

// One JSON line per request, written as the answer leaves:
//   {"method":"GET","path":"/…","query":"…","status":200}
// Path and query stand as received, except that the value of every "key"
// parameter is masked and the stand-in's own key is cut out wherever else it
// appears, so the file never holds a key. Each line is flushed at once, so a
// reader sees it as soon as the client has the answer. Safe to call from the
// server's threads at once.
class RequestLog {
 public:
  // Starts `file` afresh; an error when it cannot be written. A name held by
  // anything but a regular file (a link, a FIFO, a device) is refused and
  // left as it is: never written through, never waited on.
  static platform::Result<std::shared_ptr<RequestLog>> open(const std::filesystem::path& file, std::string apiKey);
  ~RequestLog();
  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  // `target` is the request target as received: path, then "?" and the query.
  void record(std::string_view method, std::string_view target, int status);

 private:
  RequestLog(int fd, std::string apiKey) : fd_(fd), apiKey_(std::move(apiKey)) {}

  std::mutex mutex_;
  int fd_;
  std::string apiKey_;
};

}  // namespace standin
