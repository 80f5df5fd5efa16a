#pragma once

#include <map>
#include <string>

namespace platform {

class Application;

// Options the host hands to the launch.
using LaunchOptions = std::map<std::string, std::string>;

// The program's own start and life-cycle handlers. Every handler is optional;
// the defaults do nothing (the launch handler answers true).
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;

  virtual bool applicationDidFinishLaunchingWithOptions(Application&, const LaunchOptions&) { return true; }
  virtual void applicationWillResignActive(Application&) {}
  virtual void applicationDidEnterBackground(Application&) {}
  virtual void applicationWillEnterForeground(Application&) {}
  virtual void applicationDidBecomeActive(Application&) {}
  virtual void applicationWillTerminate(Application&) {}
};

}  // namespace platform
