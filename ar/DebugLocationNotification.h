#pragma once

namespace ar {

// Posted by the debug map when a long press picks a test location, with no
// sender; every AR view controller observes it and pins its user location
// there. The location travels in the user info as a platform::LocationRef.
inline constexpr const char* kNotificationLocationSet = "kNotificationLocationSet";
inline constexpr const char* kNotificationLocationKey = "location";

}  // namespace ar
