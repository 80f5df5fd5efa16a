/*
 * Tests ARAnnotationView's construction hooks and its link to ARAnnotation. A recording subclass
 * logs each hook as it runs, and a Decoder built from a JSON item feeds the stored-view path. The
 * tests check that every way of making a view runs initialize once, that awakeFromNib then adds
 * bindUi, that an unreadable frame gives no view and no initialize, that the base hooks change
 * nothing, and that an annotation owns its view while the view's back pointer does not keep the
 * annotation alive.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ar/ARAnnotation.h"
#include "ar/ARAnnotationView.h"
#include "platform/ui/Decoder.h"

namespace {

using ar::ARAnnotation;
using ar::ARAnnotationView;
using platform::Rect;
using platform::View;

// Records its hooks in the order they run.
class RecordingView : public ARAnnotationView {
 public:
  using ARAnnotationView::ARAnnotationView;
  void initialize() override { calls.push_back("initialize"); }
  void bindUi() override { calls.push_back("bindUi"); }
  std::vector<std::string> calls;
};

// Each make call gets a fresh decoder, since a failed read stays recorded in the decoder's error.
platform::Decoder decoderFor(const nlohmann::json& item) {
  return platform::Decoder(item, "AnnotationView", "view");
}

TEST(ARAnnotationView, EveryConstructorRunsTheSubclassInitializeOnce) {
  const nlohmann::json item = {{"frame", {1, 2, 30, 40}}};
  auto decoder = decoderFor(item);
  const std::shared_ptr<RecordingView> views[] = {
      View::make<RecordingView>(),
      View::make<RecordingView>(Rect(5, 6, 70, 80)),
      ARAnnotationView::makeFromDecoder<RecordingView>(decoder),
  };
  // Default, frame and decoder paths must all log initialize alone; bindUi is not part of
  // construction.
  for (const auto& view : views) {
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->calls, std::vector<std::string>{"initialize"});
  }
  EXPECT_EQ(views[0]->frame(), Rect());
  EXPECT_EQ(views[1]->frame(), Rect(5, 6, 70, 80));
  EXPECT_EQ(views[2]->frame(), Rect(1, 2, 30, 40));
}

TEST(ARAnnotationView, LoadedFromAFileInitializesThenBindsWhenTheLoadIsReported) {
  const nlohmann::json item = nlohmann::json::object();
  auto decoder = decoderFor(item);
  const auto view = ARAnnotationView::makeFromDecoder<RecordingView>(decoder);
  view->awakeFromNib();
  EXPECT_EQ(view->calls, (std::vector<std::string>{"initialize", "bindUi"}));
}

TEST(ARAnnotationView, NoViewAndNoInitializeWhenTheBaseViewCannotBeRead) {
  // A string where the frame's numbers are expected makes the base view's read fail.
  const nlohmann::json item = {{"frame", "wide"}};
  auto decoder = decoderFor(item);
  int initialized = 0;
  struct Counting : ARAnnotationView {
    Counting(platform::Decoder& d, int& count) : ARAnnotationView(d), count_(count) {}
    void initialize() override { ++count_; }
    int& count_;
  };
  // Built directly, the failure shows up only in the decoder's error and the subclass initialize
  // never runs; makeFromDecoder turns the same input into a null view.
  auto view = View::make<Counting>(decoder, initialized);
  ASSERT_TRUE(decoder.error().has_value());
  EXPECT_EQ(initialized, 0);
  auto decoder2 = decoderFor(item);
  EXPECT_EQ(ARAnnotationView::makeFromDecoder<ARAnnotationView>(decoder2), nullptr);
}

TEST(ARAnnotationView, BaseHooksChangeNothing) {
  const auto view = View::make<ARAnnotationView>(Rect(1, 2, 3, 4));
  view->initialize();
  view->bindUi();
  view->awakeFromNib();
  EXPECT_EQ(view->frame(), Rect(1, 2, 3, 4));
  EXPECT_TRUE(view->subviews().empty());
  EXPECT_EQ(view->annotation(), nullptr);
}

// The annotation owns its view; the view points back without ownership.
TEST(ARAnnotationView, AnnotationAndViewFormNoCycle) {
  auto annotation = std::make_shared<ARAnnotation>();
  std::weak_ptr<ARAnnotationView> weakView;
  {
    auto view = View::make<ARAnnotationView>();
    view->setAnnotation(annotation);
    annotation->setAnnotationView(view);
    weakView = view;
  }
  // The local shared_ptr is out of scope here, so the view survives only through the annotation.
  const auto heldElsewhere = weakView.lock();
  ASSERT_NE(heldElsewhere, nullptr) << "owned by its annotation";
  EXPECT_EQ(heldElsewhere->annotation(), annotation);
  // Dropping the last strong reference to the annotation empties the view's back pointer, which
  // shows the view holds it weakly.
  annotation.reset();
  EXPECT_EQ(heldElsewhere->annotation(), nullptr) << "the annotation is gone";

  auto second = std::make_shared<ARAnnotation>();
  second->setAnnotationView(View::make<ARAnnotationView>());
  std::weak_ptr<ARAnnotationView> released = second->annotationView();
  // Clearing the annotation's view drops its only owner, so the weak pointer expires.
  second->setAnnotationView(nullptr);
  EXPECT_TRUE(released.expired());
}

}  // namespace
