/*
 * Drives one GeoClue 2 client over D-Bus with blocking calls. The constructor only watches the
 * service's bus name. The first setRequest with an accuracy creates the client through the
 * manager, sets its level and starts it, and reports the start's result as an authorisation
 * answer. Each location-updated signal builds a proxy for the new location object, copies it into
 * a Fix and hands that to the fix handler. Once the name vanishes, started_ and vanished_ keep
 * later calls off the gone service.
 */
#include "platform/sensors/GeoClueLocation.h"

#include <cfloat>

#include <geoclue.h>

namespace platform {

namespace {

constexpr int kCallTimeoutMs = 5000;

// A refusal can come as the local GDBus access-denied code or only as the remote error name, so
// both are checked.
bool isAccessDenied(const GError* error) {
  if (!error) return false;
  if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_ACCESS_DENIED)) return true;
  gchar* remote = g_dbus_error_get_remote_error(error);
  const bool denied = remote && g_str_equal(remote, "org.freedesktop.DBus.Error.AccessDenied");
  g_free(remote);
  return denied;
}

}  // namespace

unsigned GeoClueLocation::accuracyLevel(double metres) {
  // Picks the coarsest level that still meets the request: 50 m gives street, 2000 m gives city,
  // and any negative value gives exact.
  if (metres <= 10.0) return GCLUE_ACCURACY_LEVEL_EXACT;
  if (metres <= 100.0) return GCLUE_ACCURACY_LEVEL_STREET;
  if (metres <= 1000.0) return GCLUE_ACCURACY_LEVEL_NEIGHBORHOOD;
  if (metres <= 3000.0) return GCLUE_ACCURACY_LEVEL_CITY;
  return GCLUE_ACCURACY_LEVEL_COUNTRY;
}

GeoClueLocation::GeoClueLocation(GDBusConnection* connection, Handlers handlers)
    : connection_(G_DBUS_CONNECTION(g_object_ref(connection))), handlers_(std::move(handlers)) {
  // No appeared handler is given, so nothing here clears vanished_ again; after a vanish, requests
  // for locations do nothing for this object's lifetime.
  nameWatch_ = g_bus_watch_name_on_connection(connection_, kBusName, G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
                                              onNameVanished, this, nullptr);
}

GeoClueLocation::~GeoClueLocation() {
  // Stops before dropping the client, while the client proxy still exists for the stop call.
  setRequest(std::nullopt);
  dropClient();
  g_bus_unwatch_name(nameWatch_);
  g_object_unref(connection_);
}

// The service is usually started by the bus when first asked and leaves
// again when idle, so answering a ping (which may start it) is what counts.
bool GeoClueLocation::available() {
  GVariant* reply =
      g_dbus_connection_call_sync(connection_, kBusName, kManagerPath, "org.freedesktop.DBus.Peer", "Ping", nullptr,
                                  nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
  if (!reply) return false;
  g_variant_unref(reply);
  return true;
}

void GeoClueLocation::setRequest(std::optional<double> accuracy) {
  if (!accuracy) {
    // The stop call goes out only for a started client on a present service; started_ is cleared
    // in every case.
    if (started_ && !vanished_) gclue_client_call_stop_sync(client_, nullptr, nullptr);
    started_ = false;
    return;
  }
  if (vanished_) return;
  // The client is made on the first request; if that fails, client_ stays null and the next
  // request tries again.
  if (!client_ && !makeClient()) return;
  gclue_client_set_requested_accuracy_level(client_, accuracyLevel(*accuracy));
  // Already running: only the level changes, and no second start or authorisation answer follows.
  if (started_) return;
  GError* error = nullptr;
  g_dbus_proxy_set_default_timeout(G_DBUS_PROXY(client_), kCallTimeoutMs);
  started_ = gclue_client_call_start_sync(client_, nullptr, &error);
  if (started_) {
    handlers_.authorization(true);
  } else if (isAccessDenied(error)) {
    handlers_.authorization(false);
  }
  g_clear_error(&error);
}

bool GeoClueLocation::makeClient() {
  GError* error = nullptr;
  GClueManager* manager =
      gclue_manager_proxy_new_sync(connection_, G_DBUS_PROXY_FLAGS_NONE, kBusName, kManagerPath, nullptr, &error);
  g_clear_error(&error);
  if (!manager) return false;
  gchar* path = nullptr;
  const bool got = gclue_manager_call_get_client_sync(manager, &path, nullptr, &error);
  g_clear_error(&error);
  g_object_unref(manager);
  if (!got) return false;
  // The path from the manager is kept in clientPath_ for the later DeleteClient call and freed
  // here only when the proxy cannot be made.
  client_ = gclue_client_proxy_new_sync(connection_, G_DBUS_PROXY_FLAGS_NONE, kBusName, path, nullptr, &error);
  g_clear_error(&error);
  if (!client_) {
    g_free(path);
    return false;
  }
  clientPath_ = path;
  gclue_client_set_desktop_id(client_, kDesktopId);
  // Every report: the location manager applies its own distance filter.
  gclue_client_set_distance_threshold(client_, 0);
  g_signal_connect(client_, "location-updated", G_CALLBACK(onLocationUpdated), this);
  return true;
}

void GeoClueLocation::dropClient() {
  if (!client_) return;
  // Handlers are disconnected first, so no location-updated signal reaches this object during
  // teardown.
  g_signal_handlers_disconnect_by_data(client_, this);
  // With the service gone there is no manager to ask, so only the local proxy and path are
  // released.
  if (!vanished_) {
    GClueManager* manager = gclue_manager_proxy_new_sync(connection_, G_DBUS_PROXY_FLAGS_DO_NOT_LOAD_PROPERTIES,
                                                         kBusName, kManagerPath, nullptr, nullptr);
    if (manager) {
      gclue_manager_call_delete_client_sync(manager, clientPath_, nullptr, nullptr);
      g_object_unref(manager);
    }
  }
  g_object_unref(client_);
  client_ = nullptr;
  g_free(clientPath_);
  clientPath_ = nullptr;
}

void GeoClueLocation::onLocationUpdated(GClueClient* /*client*/, const char* /*oldPath*/, const char* newPath,
                                        void* data) {
  static_cast<GeoClueLocation*>(data)->report(newPath);
}

void GeoClueLocation::report(const char* path) {
  // Reports that arrive after a stop or a vanish are ignored.
  if (!started_ || !path) return;
  GClueLocation* location =
      gclue_location_proxy_new_sync(connection_, G_DBUS_PROXY_FLAGS_NONE, kBusName, path, nullptr, nullptr);
  if (!location) return;
  Fix fix;
  fix.latitude = gclue_location_get_latitude(location);
  fix.longitude = gclue_location_get_longitude(location);
  fix.horizontalAccuracy = gclue_location_get_accuracy(location);
  // The service marks an unknown altitude with the lowest double.
  const double altitude = gclue_location_get_altitude(location);
  if (altitude > -DBL_MAX) {
    fix.altitude = altitude;
    // The service gives no vertical accuracy; the horizontal one stands for it.
    fix.verticalAccuracy = fix.horizontalAccuracy;
  }
  if (GVariant* timestamp = gclue_location_get_timestamp(location);
      timestamp && g_variant_is_of_type(timestamp, G_VARIANT_TYPE("(tt)"))) {
    guint64 seconds = 0;
    guint64 microseconds = 0;
    g_variant_get(timestamp, "(tt)", &seconds, &microseconds);
    // Joins the (seconds, microseconds) pair: (10, 250000) gives 10.25.
    fix.timestamp = static_cast<double>(seconds) + static_cast<double>(microseconds) / 1e6;
  }
  g_object_unref(location);
  handlers_.fix(fix);
}

// The service went away: the client went with it, and no fix follows.
void GeoClueLocation::onNameVanished(GDBusConnection* /*connection*/, const char* /*name*/, void* data) {
  auto* self = static_cast<GeoClueLocation*>(data);
  // A vanish before any client exists changes nothing, so a later request can still create one.
  if (!self->client_) return;
  self->vanished_ = true;
  self->started_ = false;
}

}  // namespace platform
