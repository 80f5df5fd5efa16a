#pragma once

#include <memory>
#include <string>

namespace platform {

class ViewController;

// A transition between two screens of the main interface file, by identifier.
// The source prepares it (prepareForSegue) before it is performed.
struct StoryboardSegue {
  std::string identifier;
  std::shared_ptr<ViewController> source;
  std::shared_ptr<ViewController> destination;
};

}  // namespace platform
