/*
 * Connects a Device to the real sensors. The constructor looks for an industrial-I/O
 * accelerometer, then, on the GLib worker thread, opens the bus, makes the GeoClue location and
 * sensor-proxy compass clients and asks whether each answers. connect keeps the result only if
 * location or compass answers, then installs a demand handler so follow switches each sensor to
 * match the device's demand. Readings made on the worker pass through toMain, which posts them to
 * the main loop. The destructor tears the clients down on the worker before stopping it.
 */
#include "platform/sensors/SystemSensors.h"

#include <gio/gio.h>

#include "platform/core/RunLoop.h"
#include "platform/geo/Location.h"
#include "platform/sensors/AccelerometerFeed.h"
#include "platform/sensors/GLibWorker.h"
#include "platform/sensors/GeoClueLocation.h"
#include "platform/sensors/SensorProxyCompass.h"

namespace platform {

std::unique_ptr<SystemSensors> SystemSensors::connect(std::shared_ptr<Device> device, const Options& options) {
  std::unique_ptr<SystemSensors> sensors(new SystemSensors(std::move(device), options));
  // An accelerometer alone is not enough: without location or compass the object is destroyed here
  // and null is returned.
  if (!sensors->hasLocation_ && !sensors->hasCompass_) return nullptr;
  // GeoClue asks the user (through its agent) when a client starts; the
  // device's answer is the service's, given when the start returns.
  if (sensors->hasLocation_) sensors->device_->setAuthorizationAnswer(AuthorizationStatus::notDetermined);
  // attached_ tells the destructor to remove the handler, which captures a raw pointer to this
  // object.
  sensors->attached_ = true;
  sensors->device_->setDemandHandler([raw = sensors.get()](const DeviceDemand& demand) { raw->follow(demand); });
  // Applies the demand already in force at once, instead of waiting for the next change.
  sensors->follow(sensors->device_->demand());
  return sensors;
}

SystemSensors::SystemSensors(std::shared_ptr<Device> device, const Options& options)
    : device_(std::move(device)), worker_(std::make_unique<GLibWorker>()) {
  // With no accelerometer found, accelerometer_ stays null and follow skips it.
  if (const auto found = IioAccelerometer::find(options.iioRoot)) {
    accelerometerFolder_ = found->folder();
    // The read function holds its own copy of the found sensor, and the feed pushes samples to
    // device_ at the interval given.
    accelerometer_ = std::make_unique<AccelerometerFeed>([sensor = *found] { return sensor.read(); }, device_,
                                                         options.accelerometerInterval);
  }
  // Blocks until the bus and both clients exist, so hasLocation_ and hasCompass_ are set before
  // connect reads them; if the bus fails, both stay false and connect returns null.
  worker_->invokeAndWait([&] {
    if (!connectBus(options)) return;
    location_ = std::make_unique<GeoClueLocation>(
        connection_,
        GeoClueLocation::Handlers{[this](const GeoClueLocation::Fix& fix) {
                                    toMain([fix](Device& target) {
                                      // A fix without its own timestamp is dated when the step
                                      // runs on the main loop, not when the fix arrived.
                                      const double timestamp = fix.timestamp.value_or(RunLoop::main().now());
                                      target.updateLocations(
                                          {Location::make({fix.latitude, fix.longitude}, fix.altitude,
                                                          fix.horizontalAccuracy, fix.verticalAccuracy, timestamp)});
                                    });
                                  },
                                  [this](bool granted) {
                                    toMain([granted](Device& target) {
                                      // A refusal always sets denied; a grant changes the status
                                      // only when it isn't already authorized, leaving an existing
                                      // authorized status as it is.
                                      if (!granted)
                                        target.setAuthorizationStatus(AuthorizationStatus::denied);
                                      else if (!isAuthorized(target.authorizationStatus()))
                                        target.setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
                                    });
                                  }});
    compass_ = std::make_unique<SensorProxyCompass>(connection_, [this](double heading) {
      toMain([heading](Device& target) { target.updateHeading(Heading{heading}); });
    });
    // Each availability check is a blocking bus query on the worker thread.
    hasLocation_ = location_->available();
    hasCompass_ = compass_->available();
  });
}

// Clearing alive_ first turns any step toMain has already posted into a no-op; then the demand
// handler, which holds a raw pointer to this object, is removed.
SystemSensors::~SystemSensors() {
  *alive_ = false;
  if (attached_) device_->setDemandHandler(nullptr);
  accelerometer_.reset();
  // The D-Bus clients and the connection are torn down on the worker thread, compass before
  // location, and this call blocks until that is done.
  worker_->invokeAndWait([this] {
    compass_.reset();
    location_.reset();
    if (connection_) g_object_unref(connection_);
    connection_ = nullptr;
  });
  // The worker stops only after it has released everything it held.
  worker_.reset();
}

// An explicit address gets a new authenticated message-bus connection; otherwise the system bus is
// used. The error detail is discarded, so a null connection is the only sign of failure.
bool SystemSensors::connectBus(const Options& options) {
  GError* error = nullptr;
  if (options.busAddress) {
    connection_ = g_dbus_connection_new_for_address_sync(
        options.busAddress->c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
  } else {
    connection_ = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
  }
  g_clear_error(&error);
  if (!connection_) return false;
  // A bus that goes away must not end the program.
  g_dbus_connection_set_exit_on_close(connection_, FALSE);
  return true;
}

// The accelerometer is switched here on the main thread; the location and compass requests are
// queued to the worker without waiting, with a copy of the demand. A service that didn't answer at
// construction is never asked.
void SystemSensors::follow(const DeviceDemand& demand) {
  if (accelerometer_) accelerometer_->setRunning(demand.accelerometer);
  worker_->invoke([this, demand] {
    if (location_ && hasLocation_) location_->setRequest(demand.locationAccuracy);
    if (compass_ && hasCompass_) compass_->setClaimed(demand.heading);
  });
}

// The step holds only weak pointers, so it keeps neither the flag nor the device alive; it runs
// only if both still exist and alive_ is still true.
void SystemSensors::toMain(std::function<void(Device&)> step) {
  RunLoop::main().post(
      [alive = std::weak_ptr<bool>(alive_), device = std::weak_ptr<Device>(device_), step = std::move(step)] {
        const auto live = alive.lock();
        const auto target = device.lock();
        if (live && *live && target) step(*target);
      });
}

}  // namespace platform
