#pragma once

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace app {

// The floating info panel of the place detail screen: name, address, phone
// number, website, opening state and photo, laid out in the view file
// "InfoView". The detail screen fills, styles and places it.
class InfoView : public platform::View {
 public:
  explicit InfoView(const platform::Rect& frame = {}) : View(frame) {}
  explicit InfoView(platform::Decoder& decoder) : View(decoder) {}

  // A new panel from the view file "InfoView" at every call, with this one
  // as the file's owner; null (after a console line naming the fault) when
  // the file cannot be loaded or its first object is not an InfoView.
  std::shared_ptr<InfoView> loadView();

  void outlets(platform::OutletTable& table) override;

  std::weak_ptr<platform::Label> lblTitle;
  std::weak_ptr<platform::Label> lblAddress;
  std::weak_ptr<platform::Label> lblPhoneNumber;
  std::weak_ptr<platform::Label> lblWebsite;
  std::weak_ptr<platform::Label> lblOpen;
  std::weak_ptr<platform::ImageView> imagePlace;
};

}  // namespace app
