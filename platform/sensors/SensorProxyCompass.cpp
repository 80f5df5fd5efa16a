/*
 * Talks to the sensor proxy's compass over D-Bus with blocking calls. The constructor subscribes
 * to the compass's property-change signals and watches the service's bus name. setClaimed claims
 * or releases the compass, and reads the current heading when a claim succeeds. The two static
 * callbacks then pass on later headings, or clear the claim when the service vanishes. The
 * claimed_ flag gates delivery, so headings reach the handler only between a successful claim and
 * a release or the service's disappearance.
 */
#include "platform/sensors/SensorProxyCompass.h"

#include <gio/gio.h>

namespace platform {

namespace {

// Calls to a service that has gone away fail quickly; a hung one is given up
// on. The bus may start the service when it is first asked.
constexpr int kCallTimeoutMs = 2000;

}  // namespace

// Takes its own reference on the connection, which the destructor drops; `this` is the callback
// data for both subscriptions, and the destructor ends both before the object goes.
SensorProxyCompass::SensorProxyCompass(GDBusConnection* connection, HeadingHandler onHeading)
    : connection_(G_DBUS_CONNECTION(g_object_ref(connection))), onHeading_(std::move(onHeading)) {
  // With MATCH_ARG0_NAMESPACE and kInterface as arg0, only PropertiesChanged signals about the
  // compass interface get through; the sender is unset, so whoever owns the name matches.
  subscription_ = g_dbus_connection_signal_subscribe(
      connection_, nullptr, "org.freedesktop.DBus.Properties", "PropertiesChanged", kPath, kInterface,
      G_DBUS_SIGNAL_FLAGS_MATCH_ARG0_NAMESPACE, onPropertiesChanged, this, nullptr);
  // No appeared handler is given; only the loss of the name is acted on.
  nameWatch_ = g_bus_watch_name_on_connection(connection_, kBusName, G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
                                              onNameVanished, this, nullptr);
}

// The release runs first, while the connection and name watch are still in place; unsubscribing
// before the unref keeps callbacks from reaching a destroyed object.
SensorProxyCompass::~SensorProxyCompass() {
  setClaimed(false);
  g_bus_unwatch_name(nameWatch_);
  g_dbus_connection_signal_unsubscribe(connection_, subscription_);
  g_object_unref(connection_);
}

// Reads HasCompass through Properties.Get with a "(v)" reply type; a timeout, a missing service or
// any error gives a null reply and so false.
bool SensorProxyCompass::available() {
  GVariant* reply = g_dbus_connection_call_sync(connection_, kBusName, kPath, "org.freedesktop.DBus.Properties", "Get",
                                                g_variant_new("(ss)", kInterface, "HasCompass"), G_VARIANT_TYPE("(v)"),
                                                G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
  if (!reply) return false;
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  // A value that isn't a boolean counts as no compass.
  const bool has = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
  g_variant_unref(value);
  g_variant_unref(reply);
  return has;
}

// Asking for the state already held makes no bus call. A failed ClaimCompass leaves claimed_
// false, so the next setClaimed(true) tries again. A release counts as done even when the call
// fails.
void SensorProxyCompass::setClaimed(bool claimed) {
  if (claimed == claimed_) return;
  if (claimed) {
    claimed_ = call("ClaimCompass");
    // Reads the heading at once, so the handler gets a value without waiting for the next change
    // signal.
    if (claimed_) readHeading();
  } else {
    call("ReleaseCompass");
    claimed_ = false;
  }
}

// Calls a method that takes no arguments on the compass interface; any reply counts as success,
// and a null reply (error or timeout) counts as failure.
bool SensorProxyCompass::call(const char* method) {
  GVariant* reply = g_dbus_connection_call_sync(connection_, kBusName, kPath, kInterface, method, nullptr, nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
  if (!reply) return false;
  g_variant_unref(reply);
  return true;
}

void SensorProxyCompass::readHeading() {
  GVariant* reply =
      g_dbus_connection_call_sync(connection_, kBusName, kPath, "org.freedesktop.DBus.Properties", "Get",
                                  g_variant_new("(ss)", kInterface, "CompassHeading"), G_VARIANT_TYPE("(v)"),
                                  G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
  if (!reply) return;
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  // Only a double is passed on; negative values for an unknown heading go through unchanged.
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_DOUBLE)) onHeading_(g_variant_get_double(value));
  g_variant_unref(value);
  g_variant_unref(reply);
}

void SensorProxyCompass::onPropertiesChanged(GDBusConnection* /*connection*/, const char* /*sender*/,
                                             const char* /*path*/, const char* /*interface*/, const char* /*signal*/,
                                             GVariant* parameters, void* data) {
  auto* self = static_cast<SensorProxyCompass*>(data);
  // Drops signals while unclaimed, and any whose parameters aren't the (interface, changed,
  // invalidated) triple.
  if (!self->claimed_ || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) return;
  // Child 1 is the changed-properties dictionary; a signal that only invalidates CompassHeading or
  // changes other properties yields no heading.
  GVariant* changed = g_variant_get_child_value(parameters, 1);
  double heading = 0.0;
  if (g_variant_lookup(changed, "CompassHeading", "d", &heading)) self->onHeading_(heading);
  g_variant_unref(changed);
}

// The service went away: its claims are gone with it, and no heading follows.
void SensorProxyCompass::onNameVanished(GDBusConnection* /*connection*/, const char* /*name*/, void* data) {
  // With the flag cleared, a later setClaimed(true) makes a fresh ClaimCompass call instead of
  // returning early.
  static_cast<SensorProxyCompass*>(data)->claimed_ = false;
}

}  // namespace platform
