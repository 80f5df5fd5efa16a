/*
 * Keeps the layer tree, where parents own their sublayers through shared_ptr and sublayers point
 * back only weakly.
 */
#include "platform/ui/Layer.h"

#include <algorithm>

namespace platform {

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) {
  insertSublayer(layer, sublayers_.size());
}

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index) {
  if (!layer || layer.get() == this) return;
  // `layer` may refer to an entry of the old parent's list, which the removal below erases.
  auto keep = layer;
  keep->removeFromSuperlayer();
  index = std::min(index, sublayers_.size());
  sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->superlayer_ = weak_from_this();
}

void Layer::removeFromSuperlayer() {
  auto parent = superlayer_.lock();
  superlayer_.reset();
  if (!parent) return;
  auto& siblings = parent->sublayers_;
  // Requires this layer to be owned by a shared_ptr.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), shared_from_this()), siblings.end());
}

void Layer::drawInContext(GraphicsContext&) {}

}  // namespace platform
