#pragma once

#include <functional>
#include <optional>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GClueClient GClueClient;

namespace platform {

// The location service GeoClue 2, through its client library: one client of
// the service's manager, started while locations are wanted, with the
// accuracy level that the finest desired accuracy asks for. Lives on the
// GLib worker thread: every operation, construction and destruction
// included, runs there, and so do the handlers.
class GeoClueLocation {
 public:
  static constexpr const char* kBusName = "org.freedesktop.GeoClue2";
  static constexpr const char* kManagerPath = "/org/freedesktop/GeoClue2/Manager";
  // The name the service shows the user when it asks for permission.
  static constexpr const char* kDesktopId = "placefinder";

  // One report of the service.
  struct Fix {
    double latitude = 0.0;
    double longitude = 0.0;
    double altitude = 0.0;            // metres; 0 when the service does not know it
    double verticalAccuracy = -1.0;   // metres; negative when the altitude is unknown
    double horizontalAccuracy = 0.0;  // metres
    std::optional<double> timestamp;  // seconds since 1970; absent when the report has none
  };
  struct Handlers {
    std::function<void(const Fix&)> fix;
    // The service's answer to a start: true when it lets the program have
    // locations, false when it refuses (the user or the system said no).
    std::function<void(bool)> authorization;
  };

  // GeoClue's level for a desired accuracy in metres (negative: the best).
  static unsigned accuracyLevel(double metres);

  GeoClueLocation(GDBusConnection* connection, Handlers handlers);
  // Stops the client and lets the service forget it.
  ~GeoClueLocation();
  GeoClueLocation(const GeoClueLocation&) = delete;
  GeoClueLocation& operator=(const GeoClueLocation&) = delete;

  // True when the service answers on the bus.
  bool available();
  // Present: start (or keep running at the new level); absent: stop.
  void setRequest(std::optional<double> accuracy);

 private:
  static void onLocationUpdated(GClueClient* client, const char* oldPath, const char* newPath, void* self);
  static void onNameVanished(GDBusConnection* connection, const char* name, void* self);
  bool makeClient();
  void dropClient();
  void report(const char* path);

  GDBusConnection* connection_;
  Handlers handlers_;
  GClueClient* client_ = nullptr;
  char* clientPath_ = nullptr;
  unsigned nameWatch_ = 0;
  bool started_ = false;
  bool vanished_ = false;
};

}  // namespace platform
