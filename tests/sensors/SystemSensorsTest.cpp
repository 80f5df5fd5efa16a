/*
 * Runs the system-sensor code against mock D-Bus services on a private bus: a compass object like
 * iio-sensor-proxy's, and a small GeoClue 2 manager and client. The fixture's helpers build these
 * services through dbusmock's Mock interface (AddObject, AddMethod, UpdateProperties, EmitSignal)
 * and read back what the program set on them. Each test connects SystemSensors or installs a
 * device source with the bus's address, then waits on the real main loop for the effect to show.
 * Stopping a mock partway through checks that the program keeps going after a service leaves the
 * bus.
 */
#include <memory>
#include <string>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "ar/ARTrackingManager.h"
#include "platform/core/Console.h"
#include "platform/core/RunLoop.h"
#include "platform/sensors/DeviceSource.h"
#include "platform/sensors/GeoClueLocation.h"
#include "platform/sensors/LocationManager.h"
#include "platform/sensors/MotionManager.h"
#include "platform/sensors/SystemSensors.h"
#include "tests/sensors/PrivateBus.h"
#include "tests/sensors/SensorsFixture.h"
#include "tests/support/RealTimeLoop.h"

namespace {

using platform::AuthorizationStatus;
using platform::SystemSensors;
using sensors_test::PrivateBus;

// The compass and client paths are fixed, so the helpers and the tests name the same objects
// without asking the services.
constexpr const char* kMock = "org.freedesktop.DBus.Mock";
constexpr const char* kProxy = "net.hadess.SensorProxy";
constexpr const char* kCompassPath = "/net/hadess/SensorProxy/Compass";
constexpr const char* kCompass = "net.hadess.SensorProxy.Compass";
constexpr const char* kGeoClue = "org.freedesktop.GeoClue2";
constexpr const char* kManagerPath = "/org/freedesktop/GeoClue2/Manager";
constexpr const char* kClientPath = "/org/freedesktop/GeoClue2/Client/1";
constexpr const char* kClient = "org.freedesktop.GeoClue2.Client";

// bus->call gives null after a failed call, so a reply the test does not need is released only
// when there is one.
void drop(GVariant* reply) {
  if (reply) g_variant_unref(reply);
}

// Each test has a bus of its own and the main loop on the real clock, since
// the services answer from other processes.
class SystemSensorsTest : public testing_support::RealTimeLoopTest {
 protected:
  void SetUp() override {
    RealTimeLoopTest::SetUp();
    bus = std::make_unique<PrivateBus>();
    // A skip in SetUp keeps the test body from running, so `device` is never left unset for a test
    // that runs.
    if (bus->address().empty()) GTEST_SKIP() << "dbus-daemon cannot start here; the D-Bus sensor tests are skipped";
    device = std::make_shared<platform::Device>();
  }
  void TearDown() override {
    // The sensors are released before the bus they were connected to, and then the mocks and the
    // daemon end with the bus.
    sensors.reset();
    bus.reset();
    RealTimeLoopTest::TearDown();
  }

  SystemSensors::Options options() const {
    SystemSensors::Options given;
    given.busAddress = bus->address();
    // The iio root is a path that does not exist, so what SystemSensors finds comes from the
    // private bus; the first test relies on this when it expects null with no service started.
    given.iioRoot = "/nonexistent";
    return given;
  }

  // iio-sensor-proxy's compass object. Not from dbusmock's iio-sensors-proxy
  // template: that one answers compass calls on the service's main object,
  // where the service has a compass object of its own.
  int startSensorProxy(double heading) {
    // The `--system` flag makes dbusmock take this private bus for the system bus. startMock
    // returns only once the proxy name is owned, so the AddObject call below has a receiver.
    const int mock = bus->startMock({"--system", kProxy, "/net/hadess/SensorProxy", kProxy}, kProxy);
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&properties, "{sv}", "HasCompass", g_variant_new_boolean(TRUE));
    g_variant_builder_add(&properties, "{sv}", "CompassHeading", g_variant_new_double(heading));
    GVariantBuilder methods;
    g_variant_builder_init(&methods, G_VARIANT_TYPE("a(ssss)"));
    // Claim and release take nothing, return nothing and run no code; they only have to exist so
    // the program's calls succeed.
    g_variant_builder_add(&methods, "(ssss)", "ClaimCompass", "", "", "");
    g_variant_builder_add(&methods, "(ssss)", "ReleaseCompass", "", "", "");
    drop(bus->call(kProxy, "/net/hadess/SensorProxy", kMock, "AddObject",
                   g_variant_new("(ssa{sv}a(ssss))", kCompassPath, kCompass, &properties, &methods)));
    return mock;
  }
  void setHeading(double heading) {
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&properties, "{sv}", "CompassHeading", g_variant_new_double(heading));
    // UpdateProperties changes CompassHeading on the existing compass object; the test then waits
    // on the main loop for the tracker to show the new value.
    drop(bus->call(kProxy, kCompassPath, kMock, "UpdateProperties", g_variant_new("(sa{sv})", kCompass, &properties)));
  }

  // A small GeoClue 2: a manager that hands out one client, whose Start
  // runs `startCode` (python; empty lets the client start).
  int startGeoClue(const std::string& startCode) {
    const int mock = bus->startMock({"--system", kGeoClue, kManagerPath, "org.freedesktop.GeoClue2.Manager"}, kGeoClue);
    // GetClient's python body sets `ret`, so every caller gets the same client path.
    drop(bus->call(kGeoClue, kManagerPath, kMock, "AddMethod",
                   g_variant_new("(sssss)", "org.freedesktop.GeoClue2.Manager", "GetClient", "", "o",
                                 (std::string("ret = '") + kClientPath + "'").c_str())));
    drop(bus->call(kGeoClue, kManagerPath, kMock, "AddMethod",
                   g_variant_new("(sssss)", "org.freedesktop.GeoClue2.Manager", "DeleteClient", "o", "", "")));
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    // The client starts inactive, with the root path as its Location; the program sets the other
    // values, which clientUint reads back.
    g_variant_builder_add(&properties, "{sv}", "Location", g_variant_new_object_path("/"));
    g_variant_builder_add(&properties, "{sv}", "DesktopId", g_variant_new_string(""));
    g_variant_builder_add(&properties, "{sv}", "DistanceThreshold", g_variant_new_uint32(0));
    g_variant_builder_add(&properties, "{sv}", "TimeThreshold", g_variant_new_uint32(0));
    g_variant_builder_add(&properties, "{sv}", "RequestedAccuracyLevel", g_variant_new_uint32(0));
    g_variant_builder_add(&properties, "{sv}", "Active", g_variant_new_boolean(FALSE));
    GVariantBuilder methods;
    g_variant_builder_init(&methods, G_VARIANT_TYPE("a(ssss)"));
    // A DBusException raised in `startCode` makes the program's Start call fail, as the refusal
    // test uses.
    g_variant_builder_add(&methods, "(ssss)", "Start", "", "", startCode.c_str());
    g_variant_builder_add(&methods, "(ssss)", "Stop", "", "", "");
    drop(bus->call(kGeoClue, kManagerPath, kMock, "AddObject",
                   g_variant_new("(ssa{sv}a(ssss))", kClientPath, kClient, &properties, &methods)));
    return mock;
  }
  // A new location object and the client's signal that it is the newest.
  void report(int number, double latitude, double longitude, double accuracy, double altitude, guint64 seconds) {
    // Each report gets its own numbered object, so earlier locations stay on the bus unchanged.
    const std::string path = "/org/freedesktop/GeoClue2/Location/" + std::to_string(number);
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&properties, "{sv}", "Latitude", g_variant_new_double(latitude));
    g_variant_builder_add(&properties, "{sv}", "Longitude", g_variant_new_double(longitude));
    g_variant_builder_add(&properties, "{sv}", "Accuracy", g_variant_new_double(accuracy));
    g_variant_builder_add(&properties, "{sv}", "Altitude", g_variant_new_double(altitude));
    g_variant_builder_add(&properties, "{sv}", "Speed", g_variant_new_double(-1));
    g_variant_builder_add(&properties, "{sv}", "Heading", g_variant_new_double(-1));
    g_variant_builder_add(&properties, "{sv}", "Description", g_variant_new_string(""));
    // The pair is seconds and microseconds: 1'700'000'000 with 500000 is expected back as
    // 1'700'000'000.5 in the delegate test.
    g_variant_builder_add(&properties, "{sv}", "Timestamp", g_variant_new("(tt)", seconds, guint64{500000}));
    GVariantBuilder none;
    g_variant_builder_init(&none, G_VARIANT_TYPE("a(ssss)"));
    drop(bus->call(
        kGeoClue, kManagerPath, kMock, "AddObject",
        g_variant_new("(ssa{sv}a(ssss))", path.c_str(), "org.freedesktop.GeoClue2.Location", &properties, &none)));
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE("av"));
    // LocationUpdated carries the previous location path and then the new one; the root path
    // stands as the previous one.
    g_variant_builder_add(&arguments, "v", g_variant_new_object_path("/"));
    g_variant_builder_add(&arguments, "v", g_variant_new_object_path(path.c_str()));
    drop(bus->call(kGeoClue, kClientPath, kMock, "EmitSignal",
                   g_variant_new("(sssav)", kClient, "LocationUpdated", "oo", &arguments)));
  }
  // A property of the mock client, as the program set it.
  guint32 clientUint(const char* property) {
    GVariant* reply = bus->call(kGeoClue, kClientPath, "org.freedesktop.DBus.Properties", "Get",
                                g_variant_new("(ss)", kClient, property));
    // A failed call and a value that is not a uint32 both give 0.
    guint32 value = 0;
    if (reply) {
      GVariant* inner = nullptr;
      // Properties.Get answers with a tuple of one variant, whose inner value is unwrapped and
      // type-checked before it is read.
      g_variant_get(reply, "(v)", &inner);
      if (g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32)) value = g_variant_get_uint32(inner);
      g_variant_unref(inner);
      g_variant_unref(reply);
    }
    return value;
  }

  std::unique_ptr<PrivateBus> bus;
  std::shared_ptr<platform::Device> device;
  std::unique_ptr<SystemSensors> sensors;
};

TEST_F(SystemSensorsTest, NothingOnTheBusGivesNoSystemSensors) {
  // With no service on the bus, connect gives null and installDeviceSource falls back to a
  // scenario: the default one, or the given one once scenarioGiven is set. Each install writes one
  // console line, two in all.
  EXPECT_EQ(SystemSensors::connect(device, options()), nullptr);
  platform::DeviceSourceOptions choice;
  choice.system = options();
  choice.device = device;
  platform::ConsoleCapture console;
  EXPECT_EQ(platform::installDeviceSource(choice), platform::DeviceSource::defaultScenario);
  choice.scenarioGiven = true;
  EXPECT_EQ(platform::installDeviceSource(choice), platform::DeviceSource::scenario);
  EXPECT_EQ(console.lines().size(), 2u);
}

TEST_F(SystemSensorsTest, CompassHeadingsReachTheTrackerAndItsServiceMayVanish) {
  const int proxy = startSensorProxy(12.5);
  platform::DeviceSourceOptions choice;
  choice.system = options();
  choice.device = device;
  platform::ConsoleCapture console;
  // With only the compass proxy running, the system services are chosen, and the single console
  // line names the compass source.
  ASSERT_EQ(platform::installDeviceSource(choice), platform::DeviceSource::systemServices);
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_NE(console.lines()[0].find("compass from iio-sensor-proxy"), std::string::npos) << console.lines()[0];

  auto tracker = ar::ARTrackingManager::create(std::make_shared<platform::LocationManager>(device),
                                               std::make_shared<platform::MotionManager>(device));
  tracker->startTracking(false);
  // The tracker's heading follows the proxy's: first the starting 12.5, then each value setHeading
  // sends. The test waits on the main loop because the replies come from another process.
  ASSERT_TRUE(runMainLoopUntil([&] { return tracker->heading() == 12.5; }));
  for (const double heading : {90.0, 271.25}) {
    setHeading(heading);
    ASSERT_TRUE(runMainLoopUntil([&] { return tracker->heading() == heading; })) << heading;
  }

  // With the proxy gone, restarting tracking must go through, and the heading keeps its last
  // value, 271.25.
  ASSERT_TRUE(bus->stopMock(proxy, kProxy));
  tracker->stopTracking();
  tracker->startTracking(false);
  platform::RunLoop::main().drain();
  EXPECT_EQ(tracker->heading(), 271.25);
  tracker->stopTracking();
  // This test installed its source itself instead of holding it in `sensors`, so TearDown would
  // not release it.
  platform::uninstallDeviceSource();
}

TEST_F(SystemSensorsTest, FixesReachTheDelegateInOrderOnTheMainLoopWithTheirAccuracy) {
  startGeoClue("");
  sensors = SystemSensors::connect(device, options());
  ASSERT_TRUE(sensors);
  // Only GeoClue runs, so location is offered and the compass is not.
  EXPECT_TRUE(sensors->hasLocation());
  EXPECT_FALSE(sensors->hasCompass());

  platform::LocationManager manager(device);
  auto delegate = std::make_shared<sensors_test::RecordingLocationDelegate>();
  manager.setDelegate(delegate);
  manager.setDesiredAccuracy(10.0);
  manager.setDistanceFilter(25.0);
  manager.startUpdatingLocation();
  manager.requestWhenInUseAuthorization();
  ASSERT_TRUE(
      runMainLoopUntil([&] { return device->authorizationStatus() == AuthorizationStatus::authorizedWhenInUse; }));
  EXPECT_EQ(clientUint("RequestedAccuracyLevel"), 8u);  // exact

  report(1, 51.5, -0.12, 20.0, 35.0, 1'700'000'000);
  report(2, 51.5001, -0.12, 15.0, 35.0, 1'700'000'001);                   // 11 m on: held back by the distance filter
  report(3, 51.501, -0.12, 8.0, -1.7976931348623157e308, 1'700'000'002);  // altitude unknown
  // Report 2 is 0.0001° of latitude (about 11 m) from report 1, which is under the 25 m filter.
  // Report 3 is 0.001° (about 111 m) on, so two batches arrive, in report order.
  ASSERT_TRUE(runMainLoopUntil([&] { return delegate->batches.size() == 2; }));
  const auto& first = *delegate->batches[0].front();
  const auto& second = *delegate->batches[1].front();
  EXPECT_DOUBLE_EQ(first.coordinate().latitude, 51.5);
  EXPECT_DOUBLE_EQ(first.horizontalAccuracy(), 20.0);
  EXPECT_DOUBLE_EQ(first.altitude(), 35.0);
  EXPECT_DOUBLE_EQ(first.timestamp(), 1'700'000'000.5);
  EXPECT_DOUBLE_EQ(second.coordinate().latitude, 51.501);
  EXPECT_DOUBLE_EQ(second.horizontalAccuracy(), 8.0);
  // Report 3 sends the lowest double as its altitude; it comes out as 0 with a negative vertical
  // accuracy.
  EXPECT_DOUBLE_EQ(second.altitude(), 0.0);
  EXPECT_LT(second.verticalAccuracy(), 0.0);
  manager.stopUpdatingLocation();
}

TEST_F(SystemSensorsTest, ARefusedClientTakesTheFailurePathAndAVanishedServiceIsSurvived) {
  const int geoclue = startGeoClue(
      "raise dbus.exceptions.DBusException('not allowed', name='org.freedesktop.DBus.Error.AccessDenied')");
  sensors = SystemSensors::connect(device, options());
  ASSERT_TRUE(sensors);
  auto tracker = ar::ARTrackingManager::create(std::make_shared<platform::LocationManager>(device),
                                               std::make_shared<platform::MotionManager>(device));
  tracker->startTracking(true);
  // The client's Start raises AccessDenied, which shows on the device as denied authorization.
  ASSERT_TRUE(runMainLoopUntil([&] { return device->authorizationStatus() == AuthorizationStatus::denied; }));
  report(1, 51.5, -0.12, 20.0, 35.0, 1'700'000'000);
  platform::RunLoop::main().drain();
  EXPECT_EQ(tracker->userLocation(), nullptr);
  EXPECT_TRUE(tracker->locationSearchStartTime().has_value());  // the search and its failure reports go on

  // After GeoClue leaves the bus, stopping and restarting tracking and draining the loop must
  // complete; reaching the end is the pass.
  ASSERT_TRUE(bus->stopMock(geoclue, kGeoClue));
  tracker->stopTracking();
  tracker->startTracking(true);
  platform::RunLoop::main().drain();
  tracker->stopTracking();
  sensors.reset();
}

}  // namespace
