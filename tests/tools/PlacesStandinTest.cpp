#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/geo/Geodesic.h"
#include "platform/geo/Polyline.h"
#include "platform/ui/Image.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tools/places-standin/FixturePlaces.h"
#include "tools/places-standin/PlacesStandin.h"

namespace {

constexpr const char* kKey = "standin-test-key-0123456789-abcdefghijk";
const std::string kNearby = "/maps/api/place/nearbysearch/json?";
const std::string kDetails = "/maps/api/place/details/json?";
const std::string kPhoto = "/maps/api/place/photo?";
const std::string kRoute = "/route/v1/driving/";
const std::string kRouteOptions = "?overview=full&geometries=polyline&alternatives=false";
// The first cafe's reference, "cafe/0?q=a&b+c %41#ø", and the last of its photos', escaped.
const std::string kCafeReference = "cafe%2F0%3Fq%3Da%26b%2Bc%20%2541%23%C3%B8";
const std::string kCafePhoto = "cafe%2F0%2Fphoto%201%3Fx%3D1%26y%3D2%2B%257E%23%C3%BC";

class PlacesStandinTest : public ::testing::Test {
 protected:
  // Every test gets a new folder, so requests.jsonl holds only that test's requests; start()
  // yields the bound port or an error, and the client is made only after a successful start.
  void SetUp() override {
    folder = testing_support::makeTestFolder("standin");
    standin::StandinOptions options;
    options.apiKey = kKey;
    options.logFile = folder / "requests.jsonl";
    standin = std::make_unique<standin::PlacesStandin>(options);
    const auto port = standin->start();
    ASSERT_TRUE(port.ok()) << port.error().description();
    client = std::make_unique<httplib::Client>("127.0.0.1", port.value());
    client->set_url_encode(false);  // targets go out exactly as written
  }

  // Parsing without exceptions turns a body that is no JSON into a discarded value, which fails
  // the comparisons after it instead of aborting the test; with no response at all, an empty JSON
  // value comes back.
  nlohmann::json getJson(const std::string& target, int status = 200) {
    const auto result = client->Get(target);
    EXPECT_TRUE(result) << target;
    if (!result) return {};
    EXPECT_EQ(result->status, status) << target;
    return nlohmann::json::parse(result->body, nullptr, false);
  }

  static std::string nearby(const std::string& type, int radius) {
    return kNearby + "location=51.50998,-0.1337&radius=" + std::to_string(radius) + "&sensor=true&types=" + type +
           "&key=" + kKey;
  }

  // Each line is parsed on its own, so a line cut short or mixed with another becomes a discarded
  // value and no longer equals the expected object.
  std::vector<nlohmann::json> logLines() const {
    std::ifstream in(folder / "requests.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
  }

  std::filesystem::path folder;
  std::unique_ptr<standin::PlacesStandin> standin;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(PlacesStandinTest, RequestsDifferingFromTheClientsFormAreRefused) {
  const std::string key = std::string("&key=") + kKey;
  struct Case {
    std::string target;
    int status;
    std::string serviceStatus;  // the JSON answer's "status" or "code"; empty when the body is no JSON
  };
  // Place searches and details report a refusal with HTTP 200 and a JSON status. A missing, wrong
  // or doubled key gives REQUEST_DENIED, and a misspelt, missing, reordered or extra parameter or
  // an out-of-range value gives INVALID_REQUEST. A broken percent escape or a raw non-ASCII byte
  // gets a plain 400. In the details cases, a raw + decodes to a space and %41 in place of %2541
  // decodes to another text, so neither finds the cafe.
  const Case cases[] = {
      {nearby("cafe", 9000), 200, "OK"},
      {nearby("volcano", 9000), 200, "ZERO_RESULTS"},
      {kNearby + "location=51.50998,-0.1337&radius=9000&types=cafe" + key, 200, "INVALID_REQUEST"},
      {kNearby + "location=51.50998,-0.1337&radius=9000&sensor=false&types=cafe" + key, 200, "INVALID_REQUEST"},
      {kNearby + "location=51.50998,-0.1337&radius=9000&sensor=true&type=cafe" + key, 200, "INVALID_REQUEST"},
      {kNearby + "radius=9000&location=51.50998,-0.1337&sensor=true&types=cafe" + key, 200, "INVALID_REQUEST"},
      {kNearby + "location=51.50998,-0.1337&radius=9000&sensor=true&types=cafe&lang=en" + key, 200, "INVALID_REQUEST"},
      {nearby("", 9000), 200, "INVALID_REQUEST"},
      {nearby("cafe", 0), 200, "INVALID_REQUEST"},
      {nearby("cafe", 50001), 200, "INVALID_REQUEST"},
      {kNearby + "location=91,-0.1337&radius=9000&sensor=true&types=cafe" + key, 200, "INVALID_REQUEST"},
      {kNearby + "location=inf,0&radius=9000&sensor=true&types=cafe" + key, 200, "INVALID_REQUEST"},
      {kNearby + "location=51.5,-0.13&radius=9000&sensor=true&types=cafe", 200, "REQUEST_DENIED"},
      {kNearby + "location=51.5,-0.13&radius=9000&sensor=true&types=cafe&key=wrong", 200, "REQUEST_DENIED"},
      {kNearby + "location=51.5,-0.13&radius=9000&sensor=true&types=cafe" + key + key, 200, "REQUEST_DENIED"},
      {kNearby + "location=51.5,-0.13&radius=9000&sensor=true&types=caf%zz" + key, 400, ""},
      {kNearby + "location=51.5,-0.13&radius=9000&sensor=true&types=caf\xC3\xA9" + key, 400, ""},
      {kDetails + "reference=" + kCafeReference + "&sensor=true" + key, 200, "OK"},
      {kDetails + "reference=cafe%2F0%3Fq%3Da%26b+c%20%2541%23%C3%B8&sensor=true" + key, 200, "NOT_FOUND"},
      {kDetails + "reference=cafe%2F0%3Fq%3Da%26b%2Bc%20%41%23%C3%B8&sensor=true" + key, 200, "NOT_FOUND"},
      {kDetails + "reference=&sensor=true" + key, 200, "INVALID_REQUEST"},
      {kDetails + "placeid=" + kCafeReference + "&sensor=true" + key, 200, "INVALID_REQUEST"},
      {kDetails + "reference=" + kCafeReference + key, 200, "INVALID_REQUEST"},
      {kDetails + "reference=" + kCafeReference + "&sensor=true&key=wrong", 200, "REQUEST_DENIED"},
      {kPhoto + "maxwidth=400&photoreference=" + kCafePhoto + "&sensor=false" + key, 302, ""},
      {kPhoto + "maxwidth=400&photoreference=" + kCafePhoto + "&sensor=true" + key, 400, ""},
      {kPhoto + "maxwidth=1601&photoreference=" + kCafePhoto + "&sensor=false" + key, 400, ""},
      {kPhoto + "maxwidth=0&photoreference=" + kCafePhoto + "&sensor=false" + key, 400, ""},
      {kPhoto + "photoreference=" + kCafePhoto + "&maxwidth=400&sensor=false" + key, 400, ""},
      {kPhoto + "maxwidth=400&photoreference=nope&sensor=false" + key, 404, ""},
      {kPhoto + "maxwidth=400&photoreference=" + kCafePhoto + "&sensor=false&key=wrong", 403, ""},
      {"/pictures/p0x0x1/400.jpg", 200, ""},
      {"/pictures/p0x0x1/1601.jpg", 404, ""},
      {"/pictures/p0x0x1/400.jpg?key=x", 400, ""},
      {kRoute + "-0.1337,51.50998;-0.12,51.52" + kRouteOptions, 200, "Ok"},
      {kRoute + "-0.1337,51.50998;-0.12,51.52?alternatives=false&overview=full&geometries=polyline", 200, "Ok"},
      {kRoute + "-0.1337,51.50998;-0.12,51.52?overview=full&geometries=polyline", 400, "InvalidOptions"},
      {kRoute + "-0.1337,51.50998;-0.12,51.52?overview=simplified&geometries=polyline&alternatives=false", 400,
       "InvalidOptions"},
      {kRoute + "-0.1337,91;-0.12,51.52" + kRouteOptions, 400, "InvalidQuery"},
      {kRoute + "-0.1337,51.50998" + kRouteOptions, 400, "InvalidQuery"},
      {"/maps/api/directions/json?origin=51.5,-0.12&destination=51.51,-0.13", 404, ""},
  };
  for (const auto& c : cases) {
    const auto result = client->Get(c.target);
    ASSERT_TRUE(result) << c.target;
    // Photo requests need maxwidth from 1 to 1600 before photoreference and sensor=false, and a
    // good one gets a 302 redirect. A picture path refuses any query and any width over 1600.
    // Route options may come in any order, but leaving one out or changing its value gives
    // InvalidOptions, and a bad coordinate or a lone point gives InvalidQuery.
    EXPECT_EQ(result->status, c.status) << c.target;
    const auto body = nlohmann::json::parse(result->body, nullptr, false);
    // The service's own status is read from "status" for place answers and from "code" for routes;
    // a body that is not a JSON object yields an empty string, as the cases without JSON expect.
    const std::string found = !body.is_object()         ? ""
                              : body.contains("status") ? body["status"].get<std::string>()
                              : body.contains("code")   ? body["code"].get<std::string>()
                                                        : "";
    EXPECT_EQ(found, c.serviceStatus) << c.target;
  }

  // A POST is refused with 405 and an Allow header naming GET.
  const auto post = client->Post(kNearby + "key=" + kKey, "x", "text/plain");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 405);
  EXPECT_EQ(post->get_header_value("Allow"), "GET");
}

TEST_F(PlacesStandinTest, NearbySearchGivesPlacesOfTheTypeWithinTheRadius) {
  const auto answer = getJson(nearby("cafe", 9000));
  const auto& results = answer["results"];
  ASSERT_GE(results.size(), 12u);
  for (const auto& result : results) {
    const platform::Coordinate at{result["geometry"]["location"]["lat"], result["geometry"]["location"]["lng"]};
    // Every result lies within the asked 9000 m of the demo location and lists the asked type
    // first.
    EXPECT_LE(platform::geodesicDistance(standin::kDemoLocation, at), 9000.0);
    EXPECT_EQ(result["types"][0], "cafe");
  }
  // A 3000 m radius must leave out some of the 9000 m results, so the radius really filters.
  EXPECT_LT(getJson(nearby("cafe", 3000))["results"].size(), results.size());
  for (const auto& key : standin::categoryKeys()) EXPECT_GE(getJson(nearby(key, 9000))["results"].size(), 12u) << key;
}

TEST_F(PlacesStandinTest, DetailsOfAPlaceAndItsPhotoThroughTheRedirect) {
  const auto& cafe = standin::fixturePlaces().front();
  const auto details = getJson(kDetails + "reference=" + kCafeReference + "&sensor=true&key=" + kKey);
  // kCafeReference is the escaped reference of this first fixture place, so details must return
  // its name, phone number and website.
  EXPECT_EQ(details["result"]["name"], cafe.name);
  EXPECT_EQ(details["result"]["formatted_phone_number"], cafe.phoneNumber);
  EXPECT_EQ(details["result"]["website"], cafe.website);

  const auto redirect = client->Get(kPhoto + "maxwidth=120&photoreference=" + kCafePhoto + "&sensor=false&key=" + kKey);
  ASSERT_TRUE(redirect);
  EXPECT_EQ(redirect->status, 302);
  const std::string location = redirect->get_header_value("Location");
  EXPECT_EQ(location, "/pictures/" + cafe.photos.back().pictureId + "/120.jpg");
  const auto picture = client->Get(location);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/jpeg");
  const auto image = platform::Image::fromBytes(
      std::span(reinterpret_cast<const std::uint8_t*>(picture->body.data()), picture->body.size()));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 120);
}

TEST_F(PlacesStandinTest, RouteRunsFromOriginToDestinationAlongStreets) {
  // Route coordinates are written longitude first, so -0.12,51.5 is latitude 51.5.
  const auto answer = getJson(kRoute + "-0.12,51.5;-0.13,51.51" + kRouteOptions);
  EXPECT_EQ(answer["code"], "Ok");
  ASSERT_EQ(answer["routes"].size(), 1u);
  const auto points = platform::polyline::decode(answer["routes"][0]["geometry"].get<std::string>());
  ASSERT_TRUE(points.ok());
  ASSERT_GE(points.value().size(), 3u);
  EXPECT_NEAR(points.value().front().latitude, 51.5, 1e-5);
  EXPECT_NEAR(points.value().front().longitude, -0.12, 1e-5);
  EXPECT_NEAR(points.value().back().latitude, 51.51, 1e-5);
  EXPECT_NEAR(points.value().back().longitude, -0.13, 1e-5);
  // A route along streets cannot be shorter than the straight geodesic line between its ends.
  EXPECT_GT(answer["routes"][0]["distance"].get<double>(), platform::geodesicDistance({51.5, -0.12}, {51.51, -0.13}));
}

TEST_F(PlacesStandinTest, LogsEveryRequestAsOneJsonLineWithoutTheKey) {
  const std::vector<std::string> targets = {
      nearby("cafe", 9000), kDetails + "reference=" + kCafeReference + "&sensor=true&key=" + kKey,
      kDetails + "reference=" + kKey + "&sensor=true&key=wrong", "/nowhere?a=%C3%B8"};
  // From several threads at once: every line still stands whole.
  std::vector<std::thread> threads;
  // Four threads each send the four targets over their own client. After they are joined, the main
  // client sends the targets once more and then a target holding a raw 0xFF byte. That makes 4 × 4
  // + 4 + 1 = 21 log lines, and the last five come from the main client in order.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, &targets] {
      httplib::Client own("127.0.0.1", standin->port());
      own.set_url_encode(false);
      for (const auto& target : targets) own.Get(target);
    });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& target : targets) client->Get(target);
  client->Get("/bad?\xFF");

  const auto lines = logLines();
  ASSERT_EQ(lines.size(), targets.size() * 5 + 1);
  const auto& last = lines.back();
  EXPECT_EQ(last["method"], "GET");
  // The request with the raw 0xFF byte is still logged, as a GET with status 404.
  EXPECT_EQ(last["status"], 404);
  // The key parameter's value is always written as ***, even the wrong one. The third target shows
  // the key's text is also masked where it stands as another parameter's value.
  const nlohmann::json expected[] = {
      {{"method", "GET"},
       {"path", "/maps/api/place/nearbysearch/json"},
       {"query", "location=51.50998,-0.1337&radius=9000&sensor=true&types=cafe&key=***"},
       {"status", 200}},
      {{"method", "GET"},
       {"path", "/maps/api/place/details/json"},
       {"query", "reference=" + kCafeReference + "&sensor=true&key=***"},
       {"status", 200}},
      {{"method", "GET"},
       {"path", "/maps/api/place/details/json"},
       {"query", "reference=***&sensor=true&key=***"},
       {"status", 200}},
      {{"method", "GET"}, {"path", "/nowhere"}, {"query", "a=%C3%B8"}, {"status", 404}},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(lines[lines.size() - 5 + i], expected[i]);
  std::ifstream in(folder / "requests.jsonl");
  std::stringstream text;
  text << in.rdbuf();
  // Beyond the checked lines, the key's text must appear nowhere in the file.
  EXPECT_EQ(text.str().find(kKey), std::string::npos);
}

TEST_F(PlacesStandinTest, StopsCleanlyAndFreesItsPort) {
  const int port = standin->port();
  // A second stop() must do nothing harmful, and afterwards the old port must refuse connections
  // within the two-second timeout.
  standin->stop();
  standin->stop();
  httplib::Client after("127.0.0.1", port);
  after.set_connection_timeout(2);
  EXPECT_FALSE(after.Get("/nowhere"));
}

TEST(PlacesStandinStart, RefusesALogItCannotWrite) {
  standin::StandinOptions options;
  options.apiKey = kKey;
  // The log's folder does not exist and is not created, so start fails instead of running without
  // a log.
  options.logFile = testing_support::makeTestFolder("standin-log") / "missing-folder" / "requests.jsonl";
  standin::PlacesStandin standin(options);
  EXPECT_FALSE(standin.start().ok());
}

// A log named over a FIFO or a link is refused at once, neither waited on
// nor written through.
TEST(PlacesStandinStart, RefusesALogNameThatIsNoRegularFile) {
  const auto folder = testing_support::makeTestFolder("standin-log-name");
  const auto log = folder / "requests.jsonl";
  const auto target = folder / "target.txt";
  std::ofstream(target) << "keep me";
  // The same log name serves both cases and is removed before each, so the second case starts
  // without the FIFO.
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a link");
    std::filesystem::remove(log);
    if (fifo) {
      ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink(target, log);
    }
    standin::StandinOptions options;
    options.apiKey = kKey;
    options.logFile = log;
    standin::PlacesStandin standin(options);
    const auto started = standin.start();
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error().description(), "the request log " + log.string() + " is not a regular file");
  }
  std::ostringstream kept;
  kept << std::ifstream(target).rdbuf();
  // The link's target still holds its text, so nothing was written through the link.
  EXPECT_EQ(kept.str(), "keep me");
}

TEST(PlacesStandinHttps, ServesHttpsWithTheGivenCertificate) {
  const auto folder = testing_support::makeTestFolder("standin-https");
  std::filesystem::path certificate;
  std::filesystem::path key;
  // The self-signed certificate serves both as the server's certificate and as the only CA the
  // client trusts, with verification turned on.
  ASSERT_TRUE(testing_support::writeSelfSignedCertificate(folder, certificate, key));
  standin::StandinOptions options;
  options.apiKey = kKey;
  options.certificate = certificate;
  options.privateKey = key;
  standin::PlacesStandin secure(options);
  const auto port = secure.start();
  ASSERT_TRUE(port.ok());
  // Given a certificate, the origin uses the https scheme and the bound port.
  EXPECT_EQ(secure.origin(), "https://127.0.0.1:" + std::to_string(port.value()));
  httplib::SSLClient client("127.0.0.1", port.value());
  client.set_ca_cert_path(certificate.c_str());
  client.enable_server_certificate_verification(true);
  const auto answer = client.Get(kRoute + "-0.12,51.5;-0.13,51.51" + kRouteOptions);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
}

}  // namespace
