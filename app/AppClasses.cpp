#include "app/AppClasses.h"

#include "app/AnnotationView.h"
#include "app/DirectionViewController.h"
#include "app/HomeCell.h"
#include "app/HomeViewController.h"
#include "app/InfoView.h"
#include "app/MarkerCustomInfo.h"
#include "app/VerticalTopAlignLabel.h"
#include "app/ViewController.h"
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
