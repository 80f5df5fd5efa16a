#pragma once

#include <functional>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;

namespace platform {

// The compass of iio-sensor-proxy (`net.hadess.SensorProxy.Compass` at
// /net/hadess/SensorProxy/Compass): claimed while headings are wanted, its
// `CompassHeading` read at the claim and followed through the property's
// change signals. Lives on the GLib worker thread: every operation,
// construction and destruction included, runs there, and so do the handlers.
class SensorProxyCompass {
 public:
  static constexpr const char* kBusName = "net.hadess.SensorProxy";
  static constexpr const char* kPath = "/net/hadess/SensorProxy/Compass";
  static constexpr const char* kInterface = "net.hadess.SensorProxy.Compass";

  // Degrees from north as the service reports them; negative when unknown.
  using HeadingHandler = std::function<void(double)>;

  SensorProxyCompass(GDBusConnection* connection, HeadingHandler onHeading);
  // Releases a claim and stops following the service.
  ~SensorProxyCompass();
  SensorProxyCompass(const SensorProxyCompass&) = delete;
  SensorProxyCompass& operator=(const SensorProxyCompass&) = delete;

  // True when the service answers and says it has a compass.
  bool available();
  void setClaimed(bool claimed);

 private:
  static void onPropertiesChanged(GDBusConnection* connection, const char* sender, const char* path,
                                  const char* interface, const char* signal, GVariant* parameters, void* self);
  static void onNameVanished(GDBusConnection* connection, const char* name, void* self);
  bool call(const char* method);
  void readHeading();

  GDBusConnection* connection_;
  HeadingHandler onHeading_;
  unsigned subscription_ = 0;
  unsigned nameWatch_ = 0;
  bool claimed_ = false;
};

}  // namespace platform
