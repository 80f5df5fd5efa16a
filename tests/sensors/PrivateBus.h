#pragma once

#include <string>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GSubprocess GSubprocess;
typedef struct _GVariant GVariant;

namespace sensors_test {

// A message bus of the test's own (`dbus-daemon --session`), with mock
// services from python3-dbusmock on it that take it for the system bus.
class PrivateBus {
 public:
  PrivateBus();
  // Ends the mock services and the bus.
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // Empty when dbus-daemon could not start.
  const std::string& address() const { return address_; }

  // Starts `python3 -m dbusmock <arguments>` on this bus and waits until it
  // owns `name`; false when it does not in time. Returns its number.
  int startMock(const std::vector<std::string>& arguments, const std::string& name);
  // Ends mock `number` and waits until its name is gone.
  bool stopMock(int number, const std::string& name);

  // A call from the test's own connection; null (and a test failure) on an error.
  GVariant* call(const std::string& name, const std::string& path, const std::string& interface,
                 const std::string& method, GVariant* parameters);
  // Waits until `name` has an owner (or has none), up to 10 s.
  bool waitForOwner(const std::string& name, bool owned);

 private:
  GSubprocess* daemon_ = nullptr;
  GDBusConnection* connection_ = nullptr;
  std::vector<GSubprocess*> mocks_;
  std::string address_;
};

}  // namespace sensors_test
