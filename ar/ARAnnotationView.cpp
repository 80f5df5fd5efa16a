/*
 * Records whether the base view failed to decode, and runs initialize() once after construction
 * unless it failed.
 */
#include "ar/ARAnnotationView.h"

namespace ar {

ARAnnotationView::ARAnnotationView(platform::Decoder& decoder)
    : View(decoder), baseFailed_(decoder.error().has_value()) {}

void ARAnnotationView::didConstruct() {
  View::didConstruct();
  if (baseFailed_ || initialized_) return;
  initialized_ = true;
  initialize();
}

}  // namespace ar
