#pragma once

#include <map>
#include <string>
#include <vector>

namespace httplib {
struct Request;
}

namespace standin {

// A request of the places web service held against the exact form the
// client builds: these parameter names, each once, in this order, with the
// stand-in's key and the given "sensor" value.
struct RequestCheck {
  enum class Outcome {
    accepted,
    malformed,  // the query cannot be read at all (a bad escape, an unescaped space or non-ASCII byte)
    denied,     // the key is missing, repeated or not the stand-in's
    invalid,    // names, their order or the sensor value differ from the form
  };

  Outcome outcome = Outcome::malformed;
  std::map<std::string, std::string> values;  // decoded, when accepted

  static RequestCheck of(const httplib::Request& request, const std::vector<std::string>& names,
                         const std::string& sensor, const std::string& apiKey);
};

}  // namespace standin
