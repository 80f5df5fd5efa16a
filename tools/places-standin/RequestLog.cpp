#include "tools/places-standin/RequestLog.h"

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
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    return platform::Error{
        "RequestLog", 1, {{platform::Error::kDescriptionKey, "cannot write the request log " + file.string()}}};
  }
  return std::shared_ptr<RequestLog>(new RequestLog(std::move(out), std::move(apiKey)));
}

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
  out_ << text;
  out_.flush();
}

}  // namespace standin
