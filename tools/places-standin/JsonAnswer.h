/*
 * Sets a response's status and JSON body, pretty-printed with two-space indentation, as UTF-8
 * JSON.
 */
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace standin {

inline constexpr const char* kJsonType = "application/json; charset=UTF-8";

inline void sendJson(httplib::Response& response, int status, const nlohmann::json& body) {
  response.status = status;
  response.set_content(body.dump(2), kJsonType);
}

}  // namespace standin
