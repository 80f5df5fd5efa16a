#include "tools/places-standin/RequestCheck.h"

#include <httplib.h>

#include <algorithm>

#include "tools/places-standin/QueryText.h"

namespace standin {

RequestCheck RequestCheck::of(const httplib::Request& request, const std::vector<std::string>& names,
                              const std::string& sensor, const std::string& apiKey) {
  RequestCheck check;
  const auto question = request.target.find('?');
  const auto parameters = parseQuery(
      question == std::string::npos ? std::string_view() : std::string_view(request.target).substr(question + 1));
  if (!parameters) return check;

  const auto isKey = [](const auto& parameter) { return parameter.first == "key"; };
  const auto key = std::find_if(parameters->begin(), parameters->end(), isKey);
  if (apiKey.empty() || std::count_if(parameters->begin(), parameters->end(), isKey) != 1 || key->second != apiKey) {
    check.outcome = Outcome::denied;
    return check;
  }

  check.outcome = Outcome::invalid;
  if (parameters->size() != names.size()) return check;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if ((*parameters)[i].first != names[i]) return check;
  }
  for (const auto& [name, value] : *parameters) check.values[name] = value;
  if (check.values["sensor"] != sensor) {
    check.values.clear();
    return check;
  }
  check.outcome = Outcome::accepted;
  return check;
}

}  // namespace standin
