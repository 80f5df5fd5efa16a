#pragma once

#include <filesystem>
#include <fstream>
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
  // Starts `file` afresh; an error when it cannot be written.
  static platform::Result<std::shared_ptr<RequestLog>> open(const std::filesystem::path& file, std::string apiKey);

  // `target` is the request target as received: path, then "?" and the query.
  void record(std::string_view method, std::string_view target, int status);

 private:
  RequestLog(std::ofstream out, std::string apiKey) : out_(std::move(out)), apiKey_(std::move(apiKey)) {}

  std::mutex mutex_;
  std::ofstream out_;
  std::string apiKey_;
};

}  // namespace standin
