#pragma once

#include <string>

#include "platform/geo/Location.h"

namespace ar {

class ARTrackingManager;

// Receives the tracking manager's reports on the main thread. Every
// operation is optional: a receiver overrides the ones it wants and may say
// through implements() which ones those are; the tracker calls only those.
class ARTrackingManagerDelegate {
 public:
  enum class Operation { didUpdateUserLocation, didUpdateReloadLocation, didFailToFindLocationAfter, logText };

  virtual ~ARTrackingManagerDelegate() = default;

  // Every report, with the user location (null when there is none).
  virtual void arTrackingManagerDidUpdateUserLocation(ARTrackingManager& /*manager*/,
                                                      const platform::LocationRef& /*location*/) {}
  // The user moved farther than the reload distance filter; `location` is the new reload location.
  virtual void arTrackingManagerDidUpdateReloadLocation(ARTrackingManager& /*manager*/,
                                                        const platform::LocationRef& /*location*/) {}
  // Still no usable fix, `seconds` after the location search began.
  virtual void arTrackingManagerDidFailToFindLocationAfter(ARTrackingManager& /*manager*/, double /*seconds*/) {}
  // A text for the receiver's log; the tracker itself never sends one.
  virtual void logText(const std::string& /*text*/) {}

  // Whether this receiver implements `operation`; all of them unless overridden.
  virtual bool implements(Operation /*operation*/) const { return true; }
};

}  // namespace ar
