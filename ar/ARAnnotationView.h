#pragma once

#include <memory>

#include "platform/ui/Decoder.h"
#include "platform/ui/View.h"

namespace ar {

class ARAnnotation;

// Base of the view that shows one annotation over the camera picture. Made
// with View::make<T>(…) from any of the three constructors; initialize() then
// runs exactly once, the most derived override, before the caller gets the
// view. bindUi() runs when the view has been loaded from an interface file
// and after every recomputation of distances.
class ARAnnotationView : public platform::View {
 public:
  // An all-zero frame.
  ARAnnotationView() : View(platform::Rect{}) {}
  explicit ARAnnotationView(const platform::Rect& frame) : View(frame) {}
  // From an interface file. When the base view cannot be read from `decoder`
  // there is no view: initialize() does not run and makeFromDecoder() gives null.
  explicit ARAnnotationView(platform::Decoder& decoder);

  // A view of type T read from `decoder`, or null when its base view cannot be.
  template <class T = ARAnnotationView>
  static std::shared_ptr<T> makeFromDecoder(platform::Decoder& decoder) {
    auto view = View::make<T>(decoder);
    return static_cast<ARAnnotationView&>(*view).baseFailed_ ? nullptr : view;
  }

  // The annotation this view shows, held without ownership: null once it is gone.
  virtual std::shared_ptr<ARAnnotation> annotation() const { return annotation_.lock(); }
  virtual void setAnnotation(const std::shared_ptr<ARAnnotation>& annotation) { annotation_ = annotation; }

  // One-time set-up of a subclass; the base does nothing.
  virtual void initialize() {}
  // Writes the view's content from its annotation; the base does nothing.
  virtual void bindUi() {}

  // Loaded from an interface file: binds the content, nothing else.
  void awakeFromNib() override { bindUi(); }

 protected:
  // Runs initialize() unless it has run already. A subclass that overrides
  // this calls the base.
  void didConstruct() override;

 private:
  std::weak_ptr<ARAnnotation> annotation_;
  bool initialized_ = false;
  bool baseFailed_ = false;
};

}  // namespace ar
