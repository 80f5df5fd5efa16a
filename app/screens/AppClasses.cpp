#include "app/screens/AppClasses.h"

#include "app/screens/AnnotationView.h"
#include "app/screens/DirectionViewController.h"
#include "app/screens/HomeCell.h"
#include "app/screens/HomeViewController.h"
#include "app/screens/InfoView.h"
#include "app/screens/MarkerCustomInfo.h"
#include "app/screens/VerticalTopAlignLabel.h"
#include "app/screens/ViewController.h"
#include "ar/InterfaceClasses.h"
#include "platform/maps/InterfaceClasses.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/widgets/InterfaceClasses.h"

namespace app {

void registerAppClasses() {
  // The app's files also name the maps, the star rating and the debug map.
  platform::maps::registerInterfaceClasses();
  platform::widgets::registerInterfaceClasses();
  ar::registerInterfaceClasses();
  auto& registry = platform::ClassRegistry::shared();
  // Screens. The map screen's name replaces the platform's plain screen of
  // the same name: the app's files mean the map screen by it.
  registry.add<HomeViewController>("HomeViewController");
  registry.add<ViewController>("ViewController");
  registry.add<DirectionViewController>("DirectionViewController");
  // Views.
  registry.add<HomeCell>("HomeCell");
  registry.add("AnnotationView", [](platform::Decoder& decoder) -> std::shared_ptr<platform::Object> {
    return ar::ARAnnotationView::makeFromDecoder<AnnotationView>(decoder);
  });
  registry.add<InfoView>("InfoView");
  registry.add<MarkerCustomInfo>("MarkerCustomInfo");
  registry.add<VerticalTopAlignLabel>("VerticalTopAlignLabel");
}

}  // namespace app
