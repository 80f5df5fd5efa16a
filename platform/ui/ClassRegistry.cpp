/*
 * Keeps a name-to-constructor table behind a mutex, so add and find may be called from any thread.
 * The single shared instance is made on first use, and its constructor registers the toolkit's own
 * view and controller classes before any caller can reach it. Layers above add their own names to
 * the same table.
 */
#include "platform/ui/ClassRegistry.h"

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Decoder.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace platform {

ClassRegistry& ClassRegistry::shared() {
  // A function-local static is built exactly once, even when several threads call shared() at the
  // same time.
  static ClassRegistry registry;
  return registry;
}

ClassRegistry::ClassRegistry() {
  add<View>("View");
  add<Label>("Label");
  add<Button>("Button");
  add<ImageView>("ImageView");
  add<CollectionView>("CollectionView");
  add<CollectionViewCell>("CollectionViewCell");
  add<LongPressGestureRecognizer>("LongPressGestureRecognizer");
  add<ViewController>("ViewController");
  add<NavigationController>("NavigationController");
}

void ClassRegistry::add(const std::string& name, Constructor constructor) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Adding a name that is already present replaces its earlier constructor.
  constructors_[name] = std::move(constructor);
}

ClassRegistry::Constructor ClassRegistry::find(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = constructors_.find(name);
  // The result is a copy, so the caller runs the constructor after the lock is released.
  return it == constructors_.end() ? Constructor{} : it->second;
}

}  // namespace platform
