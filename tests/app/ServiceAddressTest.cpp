#include <string>

#include <gtest/gtest.h>

#include "app/places/ServiceAddress.h"

namespace {

using app::ServiceAddress;

const std::string kOriginForm = "must be an http or https origin such as \"https://host:port\"";
const std::string kTemplateForm = "must be an http or https URL containing {z}, {x} and {y}";
const std::string kPlainHttp =
    "may use plain http only for this machine (127.0.0.1, ::1 or localhost); elsewhere it must be https";

struct Case {
  const char* text;
  std::string problem;  // empty: accepted
};

template <typename Check>
void expectAll(Check check, std::initializer_list<Case> cases) {
  for (const auto& c : cases) {
    const auto result = check(c.text);
    if (c.problem.empty()) {
      EXPECT_TRUE(result.ok()) << c.text << ": " << result.error().description();
    } else {
      ASSERT_FALSE(result.ok()) << c.text;
      EXPECT_EQ(result.error().description(), c.problem) << c.text;
    }
  }
}

// Addresses are read as the requests will read them, so every way of writing
// this machine counts as this machine, and nothing that only looks like it.
TEST(ServiceAddress, OriginsAreReadAsRequestsReadThem) {
  expectAll(ServiceAddress::origin, {
                                        {"http://127.0.0.1:8765", ""},
                                        {"http://127.1", ""},
                                        {"http://0x7f000001:8080", ""},
                                        {"http://[0:0:0:0:0:0:0:1]", ""},
                                        {"http://[::1]:8080/", ""},
                                        {"HTTP://127.0.0.1", ""},
                                        {"http://LocalHost:80", ""},
                                        {"Https://places.test:444", ""},
                                        {"http://10.0.0.1", kPlainHttp},
                                        {"http://128.0.0.1", kPlainHttp},
                                        {"http://127.0.0.1.example.com", kPlainHttp},
                                        {"http://localhost.example.com", kPlainHttp},
                                        {"http://[::2]", kPlainHttp},
                                        {"https://places.test/maps", kOriginForm},
                                        {"https://places.test//", kOriginForm},
                                        {"https://places.test?", kOriginForm},
                                        {"https://places.test#", kOriginForm},
                                        {"https://@places.test", kOriginForm},
                                        {"https://user:secret@places.test", kOriginForm},
                                        {"https://places.test:99999", kOriginForm},
                                        {"https://places .test", kOriginForm},
                                        {"ftp://places.test", kOriginForm},
                                        {"places.test", kOriginForm},
                                        {"", kOriginForm},
                                    });
  // Kept as given, but for one trailing "/".
  EXPECT_EQ(ServiceAddress::origin("HTTP://127.1:8765/").value(), "HTTP://127.1:8765");
}

TEST(ServiceAddress, TileTemplatesKeepTheirPlaceholdersOutOfTheOrigin) {
  expectAll(ServiceAddress::tileTemplate, {
                                              {"https://tiles.test/{z}/{x}/{y}.png", ""},
                                              {"http://127.1:9/t?z={z}&x={x}&y={y}", ""},
                                              {"HTTP://[0:0:0:0:0:0:0:1]/{z}/{x}/{y}.png", ""},
                                              {"http://tiles.test/{z}/{x}/{y}.png", kPlainHttp},
                                              {"https://{z}.tiles.test/{x}/{y}.png", kTemplateForm},
                                              {"http://127.0.0.{z}/{x}/{y}.png", kTemplateForm},
                                              {"http://127.0.0.1:80{z}/{x}/{y}.png", kTemplateForm},
                                              {"https://user@tiles.test/{z}/{x}/{y}.png", kTemplateForm},
                                              {"https://tiles.test/{z}/{x}.png", kTemplateForm},
                                              {"https://tiles.test/{z}/{x}/{y} .png", kTemplateForm},
                                              {"ftp://tiles.test/{z}/{x}/{y}.png", kTemplateForm},
                                              {"https://t/{z}/{x}/{y}.png?{s}", kTemplateForm},
                                          });
}

}  // namespace
