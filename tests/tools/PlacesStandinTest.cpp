#include <set>
#include <string>

#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/geo/Location.h"
#include "platform/geo/Polyline.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tools/places-standin/FixturePlaces.h"
#include "tools/places-standin/PlacesStandin.h"

namespace {

constexpr const char* kKey = "standin-test-key-0123456789-abcdefghijk";

standin::StandinOptions optionsWithKey() {
  standin::StandinOptions options;
  options.apiKey = kKey;
  return options;
}

class PlacesStandinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto port = standin.start();
    ASSERT_TRUE(port.ok()) << port.error().description();
    client = std::make_unique<httplib::Client>("127.0.0.1", port.value());
  }

  nlohmann::json getJson(const std::string& target) {
    const auto result = client->Get(target);
    EXPECT_TRUE(result) << target;
    if (!result) return {};
    EXPECT_EQ(result->status, 200) << target;
    return nlohmann::json::parse(result->body);
  }

  std::string nearby(const std::string& type, int radius, const std::string& key = kKey) {
    return "/maps/api/place/nearbysearch/json?location=51.50998,-0.1337&radius=" + std::to_string(radius) +
           "&sensor=true&types=" + type + "&key=" + key;
  }

  standin::PlacesStandin standin{optionsWithKey()};
  std::unique_ptr<httplib::Client> client;
};

TEST_F(PlacesStandinTest, NearbySearchGivesPlacesOfTheTypeWithinTheRadius) {
  const auto answer = getJson(nearby("cafe", 9000));
  EXPECT_EQ(answer["status"], "OK");
  const auto& results = answer["results"];
  ASSERT_GE(results.size(), 12u);
  for (const auto& result : results) {
    const platform::Coordinate at{result["geometry"]["location"]["lat"], result["geometry"]["location"]["lng"]};
    EXPECT_LE(platform::geodesicDistance(standin::kDemoLocation, at), 9000.0);
    EXPECT_EQ(result["types"][0], "cafe");
    EXPECT_TRUE(result["reference"].is_string());
    EXPECT_TRUE(result["name"].is_string());
    EXPECT_TRUE(result["vicinity"].is_string());
  }
  // A smaller radius gives fewer of the same places; an unknown type none.
  EXPECT_LT(getJson(nearby("cafe", 3000))["results"].size(), results.size());
  const auto none = getJson(nearby("volcano", 9000));
  EXPECT_EQ(none["status"], "ZERO_RESULTS");
  EXPECT_TRUE(none["results"].empty());
}

TEST_F(PlacesStandinTest, EveryCategoryKeyFindsAtLeastADozenPlaces) {
  for (const auto& key : standin::categoryKeys()) EXPECT_GE(getJson(nearby(key, 9000))["results"].size(), 12u) << key;
}

TEST_F(PlacesStandinTest, WrongOrMissingKeyIsDeniedWithoutResults) {
  for (const std::string& target :
       {nearby("cafe", 9000, "wrong"), std::string("/maps/api/place/nearbysearch/json?location=51.5,-0.13&radius=9000"),
        std::string("/maps/api/place/details/json?reference=x&key=wrong")}) {
    const auto answer = getJson(target);
    EXPECT_EQ(answer["status"], "REQUEST_DENIED") << target;
    EXPECT_FALSE(answer.contains("result"));
    EXPECT_TRUE(!answer.contains("results") || answer["results"].empty());
  }
  const auto photo = client->Get("/maps/api/place/photo?maxwidth=400&photoreference=x&key=wrong");
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->status, 403);
}

TEST_F(PlacesStandinTest, DetailsAndPhotoOfAFoundPlace) {
  const auto first = getJson(nearby("cafe", 9000))["results"][0];
  const std::string reference = first["reference"];
  const auto details = getJson("/maps/api/place/details/json?reference=" + reference + "&sensor=true&key=" + kKey);
  EXPECT_EQ(details["status"], "OK");
  EXPECT_EQ(details["result"]["name"], first["name"]);
  EXPECT_TRUE(details["result"]["formatted_phone_number"].is_string());
  EXPECT_TRUE(details["result"]["website"].is_string());

  const std::string photoReference = first["photos"][0]["photo_reference"];
  const auto photo =
      client->Get("/maps/api/place/photo?maxwidth=400&photoreference=" + photoReference + "&sensor=false&key=" + kKey);
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->status, 200);
  EXPECT_EQ(photo->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(photo->body.substr(1, 3), "PNG");

  EXPECT_EQ(getJson("/maps/api/place/details/json?reference=nope&key=" + std::string(kKey))["status"], "NOT_FOUND");
  const auto unknownPhoto =
      client->Get("/maps/api/place/photo?maxwidth=400&photoreference=nope&key=" + std::string(kKey));
  ASSERT_TRUE(unknownPhoto);
  EXPECT_EQ(unknownPhoto->status, 404);
}

TEST_F(PlacesStandinTest, RouteRunsFromOriginToDestination) {
  const auto answer = getJson("/maps/api/directions/json?origin=51.5,-0.12&destination=51.51,-0.13");
  EXPECT_EQ(answer["status"], "OK");
  const auto points = platform::polyline::decode(answer["routes"][0]["overview_polyline"]["points"].get<std::string>());
  ASSERT_TRUE(points.ok());
  ASSERT_GE(points.value().size(), 2u);
  EXPECT_NEAR(points.value().front().latitude, 51.5, 1e-5);
  EXPECT_NEAR(points.value().front().longitude, -0.12, 1e-5);
  EXPECT_NEAR(points.value().back().latitude, 51.51, 1e-5);
  EXPECT_NEAR(points.value().back().longitude, -0.13, 1e-5);
  EXPECT_EQ(getJson("/maps/api/directions/json?origin=91,0&destination=1,1")["status"], "INVALID_REQUEST");
}

TEST_F(PlacesStandinTest, StopsCleanlyAndFreesItsPort) {
  const int port = standin.port();
  standin.stop();
  standin.stop();
  httplib::Client after("127.0.0.1", port);
  after.set_connection_timeout(2);
  EXPECT_FALSE(after.Get("/maps/api/directions/json"));
}

TEST(PlacesStandinHttps, ServesHttpsWithTheGivenCertificate) {
  const auto folder = testing_support::makeTestFolder("standin-https");
  std::filesystem::path certificate;
  std::filesystem::path key;
  ASSERT_TRUE(testing_support::writeSelfSignedCertificate(folder, certificate, key));
  auto options = optionsWithKey();
  options.certificate = certificate;
  options.privateKey = key;
  standin::PlacesStandin secure(options);
  const auto port = secure.start();
  ASSERT_TRUE(port.ok());
  EXPECT_EQ(secure.origin(), "https://127.0.0.1:" + std::to_string(port.value()));
  httplib::SSLClient client("127.0.0.1", port.value());
  client.set_ca_cert_path(certificate.c_str());
  client.enable_server_certificate_verification(true);
  const auto answer = client.Get("/maps/api/directions/json?origin=51.5,-0.12&destination=51.51,-0.13");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
}

}  // namespace
