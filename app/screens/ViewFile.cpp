/*
 * Loads an interface file with the given owner and returns its first top-level object only when
 * the caller's predicate accepts it; each failure is reported as one console line.
 */
#include "app/screens/ViewFile.h"

#include "platform/core/Console.h"
#include "platform/ui/InterfaceFile.h"

namespace app {

std::shared_ptr<platform::Object> loadFirstObject(const std::string& name,
                                                  const std::shared_ptr<platform::Object>& owner,
                                                  const char* expectedClass,
                                                  bool (*isExpected)(const platform::Object&)) {
  auto objects = platform::InterfaceFile::load(name, owner);
  if (!objects) {
    platform::Console::line(objects.error().description());
    return nullptr;
  }
  // The empty check comes first, so front() is never called on an empty result.
  if (objects.value().empty() || !isExpected(*objects.value().front())) {
    platform::Console::line("interface file '" + name + "': the first object is not a " + expectedClass);
    return nullptr;
  }
  return objects.value().front();
}

}  // namespace app
