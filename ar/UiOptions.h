#pragma once

namespace ar {

// What the AR view adds at its first layout pass; read only then.
struct UiOptions {
  // The debug label and map button; while on, location reports also flash
  // a marker.
  bool debugEnabled = false;
  bool closeButtonEnabled = true;

  bool operator==(const UiOptions&) const = default;
};

}  // namespace ar
