/*
 * Tests RouteService against a loopback HTTP server scripted with one reply per case. Each status
 * and body must become exactly one response or one error with a RouteErrorCode, delivered on the
 * main loop and never from inside calculate. The fixture's ask starts a request, runs the main
 * loop until an answer arrives, then waits for the HTTP session to go idle and drains the loop, so
 * any extra answer is also collected. Further tests cover the answer size bound, refused
 * connections, requests rejected before sending, the default origin and Route::getCoordinates.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/geo/Polyline.h"
#include "platform/maps/OsrmRouteAnswer.h"
#include "platform/maps/RouteService.h"
#include "platform/net/HttpSession.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RealTimeLoop.h"

namespace {

using platform::Coordinate;
using platform::RouteErrorCode;
using platform::RouteRequest;
using platform::RouteService;
using testing_support::LoopbackHttpServer;

// RouteRequest and Coordinate take latitude first, but the request path puts longitude first. So
// (62.626898, 29.695528) is sent as "29.695528,62.626898".
const RouteRequest kTestRoute{{62.626898, 29.695528}, {62.605931, 29.749431}};
const char* kTestRouteTarget =
    "/route/v1/driving/29.695528,62.626898;29.749431,62.605931?overview=full&geometries=polyline&alternatives=false";
// The points carry five decimals, the precision the encoded polyline format keeps, so they read
// back within 1e-9.
const std::vector<Coordinate> kPath = {{62.62690, 29.69553}, {62.61500, 29.72000}, {62.60593, 29.74943}};

struct Answer {
  std::optional<platform::RouteResponse> response;
  std::optional<platform::Error> error;
  // Set inside the callback from RunLoop::main().isMainThread(), so each case can check which
  // thread delivered the answer.
  bool onMainThread = false;
};

class RouteServiceTest : public testing_support::RealTimeLoopTest {
 protected:
  // Asks `service` for `request` and returns every answer that came, once the
  // first has arrived and every request has ended.
  std::vector<Answer> ask(const RouteService& service, const RouteRequest& request) {
    std::vector<Answer> answers;
    // The callback writes to answers by reference. This holds because ask does not return until
    // every request has ended and the loop is drained.
    service.calculate(request, [&answers](auto response, auto error) {
      answers.push_back({std::move(response), std::move(error), platform::RunLoop::main().isMainThread()});
    });
    // An answer delivered synchronously would already be in answers here; the service must post it
    // to the main loop instead.
    EXPECT_TRUE(answers.empty());  // never from inside the call
    EXPECT_TRUE(runMainLoopUntil([&] { return !answers.empty(); }));
    // Waiting for the session and draining after the first answer lets a second, wrong callback
    // show up as answers.size() of 2.
    EXPECT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
    platform::RunLoop::main().drain();
    return answers;
  }
};

TEST_F(RouteServiceTest, EachAnswerOfTheServiceGivesOneOutcomeOnTheMainLoop) {
  struct Case {
    const char* name;
    LoopbackHttpServer::Reply reply;
    std::optional<RouteErrorCode> error;  // absent: a response
    // The number of routes the response must hold; error cases leave it unused.
    std::size_t routes = 0;
  };
  const std::string ok =
      R"({"code":"Ok","routes":[{"geometry":")" + platform::polyline::encode(kPath) + R"(","distance":4321.0}]})";
  // Status is judged before the body: a 500 with an Ok body is badStatus, while a 400 carrying
  // NoRoute is still a response with no routes. An Ok body whose geometry is unreadable or is not
  // text gives unreadableRoute rather than notJson.
  const std::vector<Case> cases = {
      {"ok", {200, ok}, std::nullopt, 1},
      {"no route", {200, R"({"code":"NoRoute","message":"Impossible route between points"})"}, std::nullopt, 0},
      // What a real OSRM server sends when it finds no route.
      {"no route, status 400",
       {400, R"({"code":"NoRoute","message":"Impossible route between points"})"},
       std::nullopt,
       0},
      {"nested too deeply", {200, std::string(300, '[') + std::string(300, ']')}, RouteErrorCode::notJson},
      {"ok without routes", {200, R"({"code":"Ok","routes":[]})"}, std::nullopt, 0},
      {"server error", {500, R"({"code":"Ok","routes":[]})"}, RouteErrorCode::badStatus},
      {"not JSON", {200, "<html>busy</html>", "text/html"}, RouteErrorCode::notJson},
      {"JSON but no object", {200, "[1, 2]"}, RouteErrorCode::notJson},
      {"other code", {200, R"({"code":"InvalidQuery"})"}, RouteErrorCode::serviceCode},
      {"bad polyline",
       {200, R"({"code":"Ok","routes":[{"geometry":"_p~iF~ps|U_"}]})"},
       RouteErrorCode::unreadableRoute},
      {"geometry not text", {200, R"({"code":"Ok","routes":[{"geometry":[1,2]}]})"}, RouteErrorCode::unreadableRoute},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer server;
    server.answer(c.reply);
    // Each case gets a fresh server and service, so server.targets() lists only that case's
    // request.
    const auto answers = ask(RouteService(server.origin()), kTestRoute);
    ASSERT_EQ(answers.size(), 1u);
    const Answer& answer = answers.front();
    EXPECT_TRUE(answer.onMainThread);
    // Every case, error or not, must send exactly this one request path.
    EXPECT_EQ(server.targets(), std::vector<std::string>{kTestRouteTarget});
    if (c.error) {
      EXPECT_FALSE(answer.response);
      ASSERT_TRUE(answer.error);
      EXPECT_EQ(answer.error->domain, platform::kRouteErrorDomain);
      EXPECT_EQ(answer.error->code, static_cast<int>(*c.error));
      EXPECT_FALSE(answer.error->description().empty());
      if (std::string(c.name) == "nested too deeply") {
        EXPECT_EQ(answer.error->description(), "The route service's answer is nested too deeply.");
      }
      if (std::string(c.name) == "not JSON") {
        EXPECT_EQ(answer.error->description(), "The route service's answer is not valid JSON (at byte 1).");
      }
    } else {
      EXPECT_FALSE(answer.error);
      ASSERT_TRUE(answer.response);
      EXPECT_EQ(answer.response->routes.size(), c.routes);
    }
  }
}

TEST_F(RouteServiceTest, ARouteHoldsThePointsOfItsGeometryInOrder) {
  LoopbackHttpServer server;
  server.answer({200, R"({"code":"Ok","routes":[{"geometry":")" + platform::polyline::encode(kPath) + R"("}]})"});
  // The origin here ends in "/", yet the request path must still match kTestRouteTarget exactly.
  const auto answers = ask(RouteService(server.origin() + "/"), kTestRoute);
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_TRUE(answers[0].response);
  ASSERT_EQ(answers[0].response->routes.size(), 1u);
  const auto& route = answers[0].response->routes[0];
  ASSERT_EQ(route.pointCount(), kPath.size());
  for (std::size_t i = 0; i < kPath.size(); ++i) {
    EXPECT_NEAR(route.coordinates()[i].latitude, kPath[i].latitude, 1e-9);
    EXPECT_NEAR(route.coordinates()[i].longitude, kPath[i].longitude, 1e-9);
  }
  // A trailing slash of the origin is not doubled.
  EXPECT_EQ(server.targets(), std::vector<std::string>{kTestRouteTarget});
}

// An answer as large as the bound is read, however many points it holds; one
// byte more is a transport error, even for a service whose configuration
// would take more.
TEST_F(RouteServiceTest, AnAnswerOverTheBodyBoundIsAnError) {
  const auto answerOf = [](std::size_t bytes) {
    const std::string head = R"({"code":"Ok","routes":[{"geometry":")";
    const std::string tail = R"("}]})";
    const std::size_t pairs = (bytes - head.size() - tail.size()) / 2;
    const std::string padding(bytes - head.size() - tail.size() - 2 * pairs, ' ');
    return head + std::string(2 * pairs, '?') + tail + padding;  // points of no distance
  };
  platform::HttpSessionConfiguration generous;
  // The session allows 64 MiB, far over the service's own bound, so the refusal below must come
  // from RouteService::kMaximumAnswerBytes.
  generous.maximumBodyBytes = 64u * 1024u * 1024u;
  LoopbackHttpServer server;
  const RouteService service(server.origin(), generous);

  server.answer({200, answerOf(RouteService::kMaximumAnswerBytes)});
  const auto read = ask(service, kTestRoute);
  ASSERT_EQ(read.size(), 1u);
  ASSERT_TRUE(read[0].response) << read[0].error->description();
  // Each pair is one point, so a body at the bound yields about half its size in points. The
  // margin of 100 covers the 40 bytes of head and tail.
  EXPECT_GT(read[0].response->routes.at(0).pointCount(), RouteService::kMaximumAnswerBytes / 2 - 100);

  // The same server now replies one byte longer. The second ask must end in a transport error, not
  // a parse error.
  server.answer({200, answerOf(RouteService::kMaximumAnswerBytes + 1)});
  const auto refused = ask(service, kTestRoute);
  ASSERT_EQ(refused.size(), 1u);
  ASSERT_TRUE(refused[0].error);
  EXPECT_EQ(refused[0].error->code, static_cast<int>(RouteErrorCode::transport));
  EXPECT_FALSE(refused[0].error->description().empty());
}

TEST_F(RouteServiceTest, ARefusedConnectionIsAnErrorWithTheTransportsDescription) {
  // A loopback port with nothing listening, so the connection is refused.
  const std::string origin = "http://127.0.0.1:" + std::to_string(testing_support::closedLoopbackPort());
  const auto answers = ask(RouteService(origin), kTestRoute);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].onMainThread);
  EXPECT_FALSE(answers[0].response);
  ASSERT_TRUE(answers[0].error);
  EXPECT_EQ(answers[0].error->code, static_cast<int>(RouteErrorCode::transport));
  EXPECT_EQ(answers[0].error->description(), "Could not connect to the server.");
}

TEST_F(RouteServiceTest, PointsOffTheEarthOrNoServiceAreErrorsWithoutARequest) {
  LoopbackHttpServer server;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::string origin;
    RouteRequest request;
  };
  // Covers a NaN latitude, a longitude of 190, an empty origin and an ftp origin. Each must come
  // back as badRequest, still through the main loop, because ask fails on a synchronous answer.
  const std::vector<Case> cases = {
      {server.origin(), {{nan, 29.7}, {62.6, 29.7}}},
      {server.origin(), {{62.6, 29.7}, {62.6, 190.0}}},
      {"", kTestRoute},
      {"ftp://127.0.0.1:1", kTestRoute},
  };
  for (const auto& c : cases) {
    const auto answers = ask(RouteService(c.origin), c.request);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0].error);
    EXPECT_EQ(answers[0].error->code, static_cast<int>(RouteErrorCode::badRequest));
  }
  // No case may reach the server.
  EXPECT_TRUE(server.targets().empty());
}

TEST_F(RouteServiceTest, ServicesMadeWithoutAnOriginUseTheDefault) {
  LoopbackHttpServer server;
  server.answer({200, R"({"code":"NoRoute"})"});
  // The default is read when a service is built. It is reset right after, yet the service keeps
  // the server's origin.
  RouteService::setDefaultOrigin(server.origin());
  const RouteService service;
  RouteService::setDefaultOrigin("");
  EXPECT_EQ(service.origin(), server.origin());
  const auto answers = ask(service, {{51.50998, -0.1337}, {51.5, -0.12}});
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].response);
  // Coordinates are written with six decimals, so -0.1337 appears as -0.133700.
  EXPECT_EQ(server.targets(), std::vector<std::string>{"/route/v1/driving/-0.133700,51.509980;-0.120000,51.500000"
                                                       "?overview=full&geometries=polyline&alternatives=false"});
}

TEST(Route, GetCoordinatesCopiesWhatTheRangeAndTheBufferHold) {
  const platform::Route route(kPath);
  struct Case {
    std::size_t location, length, room, copied;
  };
  // Each case is location, length, room, copied. Copies are clipped by both the path end and the
  // buffer. {1, 5, 3, 2} copies points 1 and 2 of the three, and {0, 3, 1, 1} is held to the
  // buffer's one slot. A location at or past 3 copies nothing.
  for (const auto& c : std::vector<Case>{{0, 3, 3, 3}, {1, 5, 3, 2}, {0, 3, 1, 1}, {3, 1, 3, 0}, {9, 1, 3, 0}}) {
    std::vector<Coordinate> out(c.room);
    ASSERT_EQ(route.getCoordinates(out, c.location, c.length), c.copied) << c.location << " " << c.length;
    for (std::size_t i = 0; i < c.copied; ++i) EXPECT_EQ(out[i], kPath[c.location + i]);
  }
}

}  // namespace
