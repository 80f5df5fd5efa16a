#include "app/AppClasses.h"

#include "app/MarkerCustomInfo.h"
#include "platform/ui/ClassRegistry.h"

namespace app {

void registerAppClasses() {
  auto& registry = platform::ClassRegistry::shared();
  registry.add<MarkerCustomInfo>("MarkerCustomInfo");
}

}  // namespace app
