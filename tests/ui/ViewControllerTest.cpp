/*
 * Tests the screen life cycle: lazy view loading, the order of appearance calls, present and
 * dismiss, push and pop in a NavigationController, and transitions started before an animated one
 * has ended. Recording logs each call as name and call, adding (a) when animated, and can run a
 * hook from viewDidAppear so a test can start a transition from inside another's end. The
 * fixture's show installs a root, drains the main loop and clears the log. advance moves the
 * manual clock so that animated transitions finish after kTransitionDuration.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/ManualTime.h"

namespace {

using platform::NavigationController;
using platform::Object;
using platform::Rect;
using platform::ViewController;
using Log = std::vector<std::string>;

// Writes every life-cycle call as "<name>.<call>" into a shared log.
class Recording : public ViewController {
 public:
  Recording(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
  void viewDidLoad() override { log_.push_back(name_ + ".didLoad"); }
  void viewWillAppear(bool animated) override { log_.push_back(name_ + ".willAppear" + flag(animated)); }
  void viewDidAppear(bool animated) override {
    log_.push_back(name_ + ".didAppear" + flag(animated));
    // The hook runs after the log entry, so a push or present it starts is logged after this
    // didAppear.
    if (onDidAppear) onDidAppear();
  }
  void viewWillDisappear(bool animated) override { log_.push_back(name_ + ".willDisappear" + flag(animated)); }
  void viewDidDisappear(bool animated) override { log_.push_back(name_ + ".didDisappear" + flag(animated)); }
  void viewDidLayoutSubviews() override { log_.push_back(name_ + ".didLayout"); }

  std::function<void()> onDidAppear;

 private:
  static std::string flag(bool animated) { return animated ? "(a)" : ""; }
  std::string name_;
  Log& log_;
};

class ViewControllerTest : public testing_support::ManualTimeTest {
 protected:
  void SetUp() override {
    ManualTimeTest::SetUp();
    window = Object::make<platform::Window>(Rect{0, 0, 375, 667});
  }
  std::shared_ptr<Recording> screen(const std::string& name) { return Object::make<Recording>(name, log); }
  void show(const std::shared_ptr<ViewController>& root) {
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // Draining runs queued work such as the layout pass before the log is cleared, so each test's
    // log starts with its own calls.
    loop().drain();
    log.clear();
  }

  Log log;
  std::shared_ptr<platform::Window> window;
};

TEST_F(ViewControllerTest, ViewLoadsLazilyOnce) {
  auto a = screen("A");
  EXPECT_FALSE(a->isViewLoaded());
  EXPECT_TRUE(log.empty());
  auto view = a->view();
  EXPECT_TRUE(a->isViewLoaded());
  EXPECT_EQ(a->view(), view);
  // didLoad is logged once although view() was called twice.
  EXPECT_EQ(log, (Log{"A.didLoad"}));
  EXPECT_EQ(view->owningViewController(), a);
}

TEST_F(ViewControllerTest, RootAppearsWithLayoutWhenTheWindowShows) {
  auto a = screen("A");
  window->setRootViewController(a);
  EXPECT_TRUE(log.empty());
  window->makeKeyAndVisible();
  // Showing the window runs the whole unanimated sequence at once, with the layout between the
  // will and did calls.
  EXPECT_EQ(log, (Log{"A.didLoad", "A.willAppear", "A.didLayout", "A.didAppear"}));
  EXPECT_EQ(a->view()->frame(), window->bounds());
}

TEST_F(ViewControllerTest, PresentAndDismissAnimatedRunInOrderWithCompletionAtTheEnd) {
  auto a = screen("A");
  show(a);
  auto b = screen("B");
  a->present(b, true, [this] { log.push_back("presented"); });
  // An animated present logs only its start synchronously, yet the presented and presenting links
  // are already set before the animation ends.
  EXPECT_EQ(log, (Log{"B.didLoad", "A.willDisappear(a)", "B.willAppear(a)", "B.didLayout"}));
  EXPECT_EQ(a->presentedViewController(), b);
  EXPECT_EQ(b->presentingViewController(), a);
  log.clear();
  advance(ViewController::kTransitionDuration);
  // After one transition time the did calls come in disappear-then-appear order, and the
  // completion runs last.
  EXPECT_EQ(log, (Log{"A.didDisappear(a)", "B.didAppear(a)", "presented"}));
  EXPECT_EQ(a->view()->window(), nullptr);
  EXPECT_EQ(b->view()->window(), window);

  log.clear();
  b->dismiss(true, [this, b] {
    log.push_back("dismissed");
    // By the time the completion runs, the presenting link is already cleared.
    EXPECT_EQ(b->presentingViewController(), nullptr);
  });
  EXPECT_EQ(log, (Log{"B.willDisappear(a)", "A.willAppear(a)", "A.didLayout"}));
  advance(ViewController::kTransitionDuration);
  EXPECT_EQ(log, (Log{"B.willDisappear(a)", "A.willAppear(a)", "A.didLayout", "B.didDisappear(a)", "A.didAppear(a)",
                      "dismissed"}));
  EXPECT_EQ(a->presentedViewController(), nullptr);
  EXPECT_EQ(a->view()->window(), window);
  EXPECT_EQ(b->view()->window(), nullptr);
}

TEST_F(ViewControllerTest, DismissWithoutAnimationOnThePresentingScreenFinishesAtOnce) {
  auto a = screen("A");
  show(a);
  auto b = screen("B");
  a->present(b, false);
  log.clear();
  bool done = false;
  // Dismiss is asked of A, the presenting screen, and it still closes B. Without animation the
  // completion has run before dismiss returns.
  a->dismiss(false, [&] {
    done = true;
    log.push_back("completion");
  });
  EXPECT_TRUE(done);
  EXPECT_EQ(log,
            (Log{"B.willDisappear", "A.willAppear", "A.didLayout", "B.didDisappear", "A.didAppear", "completion"}));
}

TEST_F(ViewControllerTest, PresentIsRefusedWhilePresentingOrOutsideAWindow) {
  auto a = screen("A");
  auto b = screen("B");
  a->present(b, false);  // a is not in a window
  EXPECT_EQ(a->presentedViewController(), nullptr);
  show(a);
  a->present(b, false);
  auto c = screen("C");
  // Refused because A is already presenting B. C's view is never loaded, so the refusal comes
  // before any loading.
  a->present(c, false);
  EXPECT_EQ(a->presentedViewController(), b);
  EXPECT_FALSE(c->isViewLoaded());
}

TEST_F(ViewControllerTest, PushAndPopInANavigationContainer) {
  auto a = screen("A");
  auto navigation = Object::make<NavigationController>(a);
  a->setTitle("Home");
  show(navigation);
  EXPECT_EQ(a->navigationController(), navigation);
  EXPECT_EQ(navigation->titleLabel()->text(), "Home");
  EXPECT_TRUE(navigation->backButton()->isHidden());
  // The child's view fills the window below the bar: y starts at kBarHeight and the height loses
  // the same amount.
  EXPECT_EQ(a->view()->frame(),
            (Rect{0, NavigationController::kBarHeight, 375, 667 - NavigationController::kBarHeight}));

  auto b = screen("B");
  b->setTitle("Nearby Cafe");
  navigation->pushViewController(b, true);
  EXPECT_EQ(log, (Log{"B.didLoad", "A.willDisappear(a)", "B.willAppear(a)", "B.didLayout"}));
  advance(ViewController::kTransitionDuration);
  EXPECT_EQ(log, (Log{"B.didLoad", "A.willDisappear(a)", "B.willAppear(a)", "B.didLayout", "A.didDisappear(a)",
                      "B.didAppear(a)"}));
  EXPECT_EQ(navigation->titleLabel()->text(), "Nearby Cafe");
  EXPECT_FALSE(navigation->backButton()->isHidden());
  EXPECT_EQ(b->parentViewController(), navigation);

  log.clear();
  // The pop returns the screen it removed and, being unanimated, runs all five calls before
  // returning.
  EXPECT_EQ(navigation->popViewController(false), b);
  EXPECT_EQ(log, (Log{"B.willDisappear", "A.willAppear", "A.didLayout", "B.didDisappear", "A.didAppear"}));
  EXPECT_EQ(navigation->topViewController(), a);
  EXPECT_EQ(b->parentViewController(), nullptr);
  EXPECT_EQ(navigation->titleLabel()->text(), "Home");
  EXPECT_EQ(navigation->popViewController(false), nullptr);  // the root stays
}

TEST_F(ViewControllerTest, TheBackButtonPops) {
  auto a = screen("A");
  auto navigation = Object::make<NavigationController>(a);
  show(navigation);
  navigation->pushViewController(screen("B"), false);
  auto back = navigation->backButton();
  // A null target gives the point in the top ancestor's coordinates, here the window's, which
  // sendTouch takes.
  platform::Point center = back->convertPointTo(back->bounds().center(), nullptr);
  window->sendTouch(platform::TouchPhase::began, center, 0.0);
  window->sendTouch(platform::TouchPhase::ended, center, 0.1);
  advance(ViewController::kTransitionDuration);
  EXPECT_EQ(navigation->topViewController(), a);
}

// A second transition that starts while the first is still animating, after
// each of these gaps (seconds; the transition takes 0.3).
constexpr double kQuickGaps[] = {0.0, 0.05, 0.1, 0.2, 0.29, 0.3};
// B shown over A and left again: each screen's appearance calls come in
// whole pairs, however soon B is left, and A's last one is appearing.
const Log kThereAndBack{"B.didLoad",          "A.willDisappear(a)", "B.willAppear(a)", "B.didLayout",
                        "A.didDisappear(a)",  "B.didAppear(a)",     "B.willDisappear(a)", "A.willAppear(a)",
                        "A.didLayout",        "B.didDisappear(a)",  "A.didAppear(a)"};

TEST_F(ViewControllerTest, AQuickPopAfterAPushLeavesTheRootShownAndLetsThePoppedScreenGo) {
  // Each gap starts the pop at a different point of the push's animation, up to the very moment it
  // ends at 0.3.
  for (double gap : kQuickGaps) {
    SCOPED_TRACE(gap);
    auto a = screen("A");
    auto navigation = Object::make<NavigationController>(a);
    show(navigation);
    std::weak_ptr<ViewController> popped;
    {
      auto b = screen("B");
      popped = b;
      navigation->pushViewController(b, true);
    }
    advance(gap);
    navigation->popViewController(true);
    advance(ViewController::kTransitionDuration);
    EXPECT_EQ(navigation->topViewController(), a);
    EXPECT_EQ(a->view()->superview(), navigation->view());
    EXPECT_EQ(navigation->view()->subviews().size(), 2u);  // the root's view and the bar
    EXPECT_TRUE(popped.expired());
    // The log is the full kThereAndBack for every gap, so a push cut short still delivers its did
    // calls before B's disappearance starts.
    EXPECT_EQ(log, kThereAndBack);
    // A later push still works: the stack was left whole.
    auto c = screen("C");
    navigation->pushViewController(c, false);
    EXPECT_EQ(c->view()->superview(), navigation->view());
    log.clear();
  }
}

// A screen popped from one container and pushed onto another before the pop
// has ended stays where it went: the late end of the pop touches only what
// the first container still has.
TEST_F(ViewControllerTest, AScreenMovedToAnotherContainerDuringAPopStaysThere) {
  for (double gap : kQuickGaps) {
    SCOPED_TRACE(gap);
    auto root = Object::make<ViewController>();
    show(root);
    auto first = Object::make<NavigationController>(screen("A"));
    auto second = Object::make<NavigationController>(screen("C"));
    // The containers join the window only through their views being added under the root's view.
    root->view()->addSubview(first->view());
    root->view()->addSubview(second->view());
    auto b = screen("B");
    first->pushViewController(b, false);
    // B is pushed unanimated and popped animated, so for every gap below 0.3 the pop's end is
    // still pending when B moves to the second container.
    first->popViewController(true);
    advance(gap);
    second->pushViewController(b, false);
    advance(ViewController::kTransitionDuration);
    // After the first pop's end time has passed, B's parent, its view and its top position all
    // stay with the second container.
    EXPECT_EQ(b->parentViewController(), second);
    EXPECT_EQ(b->view()->superview(), second->view());
    EXPECT_EQ(second->topViewController(), b);
  }
}

TEST_F(ViewControllerTest, TwentyQuickPushPopPairsEndOnTheRootWithEveryPoppedScreenGone) {
  auto a = screen("A");
  auto navigation = Object::make<NavigationController>(a);
  show(navigation);
  std::vector<std::weak_ptr<ViewController>> popped;
  // Each pair spends 0.1 s, which is under the 0.3 s transition, so every push and pop starts
  // while earlier ones are still animating; the extra second lets all of them end.
  for (int i = 0; i < 20; ++i) {
    auto b = screen("B");
    popped.push_back(b);
    navigation->pushViewController(std::move(b), true);
    advance(0.05);
    navigation->popViewController(true);
    advance(0.05);
  }
  advance(1.0);
  EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ViewController>>{a}));
  EXPECT_EQ(a->view()->superview(), navigation->view());
  EXPECT_EQ(navigation->view()->subviews().size(), 2u);
  for (const auto& screen : popped) EXPECT_TRUE(screen.expired());
}

TEST_F(ViewControllerTest, AQuickDismissAfterAPresentLeavesThePresentingScreenShown) {
  for (double gap : kQuickGaps) {
    SCOPED_TRACE(gap);
    auto a = screen("A");
    show(a);
    std::weak_ptr<ViewController> closed;
    {
      auto b = screen("B");
      closed = b;
      a->present(b, true);
    }
    advance(gap);
    // lock() still succeeds because A holds B as its presented screen until the dismissal ends.
    closed.lock()->dismiss(true);
    advance(ViewController::kTransitionDuration);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(a->view()->window(), window);
    // Only A's view remains in the window, so the dismissed view was removed however early the
    // dismissal started.
    EXPECT_EQ(window->subviews().size(), 1u);
    EXPECT_TRUE(closed.expired());
    EXPECT_EQ(log, kThereAndBack);
    // Presenting again right after a dismissal shows the new screen.
    auto c = screen("C");
    a->present(c, true);
    EXPECT_EQ(a->presentedViewController(), c);
    advance(ViewController::kTransitionDuration);
    EXPECT_EQ(a->view()->window(), nullptr);
    EXPECT_EQ(c->view()->window(), window);
    // Closes C at once, so nothing is left presented when this iteration's screens go out of
    // scope.
    a->dismiss(false);
    log.clear();
  }
}

TEST_F(ViewControllerTest, ASecondDismissWhileTheFirstRunsClosesNothingMore) {
  auto a = screen("A");
  show(a);
  auto b = screen("B");
  a->present(b, false);
  int completions = 0;
  b->dismiss(true, [&] { ++completions; });
  advance(0.1);
  // This dismissal finds B already gone. Its completion is never called, as the count stays 1
  // after another second.
  b->dismiss(true, [&] { ++completions; });
  EXPECT_EQ(completions, 1);  // the first ended early; the second found nothing to close
  advance(1.0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(a->view()->window(), window);
  EXPECT_EQ(b->view()->window(), nullptr);
}

TEST_F(ViewControllerTest, AQuickDismissAfterADismissWhoseCompletionPresentsClosesTheNewScreen) {
  for (double gap : kQuickGaps) {
    SCOPED_TRACE(gap);
    auto a = screen("A");
    show(a);
    auto b = screen("B");
    auto c = screen("C");
    a->present(b, false);
    // The completion captures a and c by reference and presents C with animation from inside B's
    // dismissal end.
    b->dismiss(true, [&] { a->present(c, true); });
    advance(gap);
    a->dismiss(true);  // ends B's dismissal, whose completion presents C, then closes C
    advance(ViewController::kTransitionDuration);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(window->subviews(), (std::vector<std::shared_ptr<platform::View>>{a->view()}));
    EXPECT_EQ(c->view()->window(), nullptr);
    // A's animated reappearance is the last thing logged, so no call for B or C comes after it.
    EXPECT_EQ(log.back(), "A.didAppear(a)");
    log.clear();
  }
}

TEST_F(ViewControllerTest, AQuickPopAfterAPushWhoseDidAppearPushesPopsTheLastScreen) {
  for (double gap : kQuickGaps) {
    SCOPED_TRACE(gap);
    auto a = screen("A");
    auto navigation = Object::make<NavigationController>(a);
    show(navigation);
    auto b = screen("B");
    std::weak_ptr<ViewController> pushedFromAnEnd;
    // B's first appearance pushes C once and clears the hook, so only one extra screen is ever
    // pushed.
    b->onDidAppear = [&] {
      auto c = screen("C");
      pushedFromAnEnd = c;
      navigation->pushViewController(c, true);
      b->onDidAppear = nullptr;
    };
    navigation->pushViewController(b, true);
    advance(gap);
    auto popped = navigation->popViewController(true);
    // The pop returns C rather than B, so B's push had ended and its didAppear had pushed C before
    // the pop took effect.
    EXPECT_EQ(popped, pushedFromAnEnd.lock());
    // Dropping the test's reference leaves the container and the transition as C's only possible
    // owners, which the expiry check below tests.
    popped.reset();
    advance(ViewController::kTransitionDuration);
    EXPECT_EQ(navigation->topViewController(), b);
    EXPECT_EQ(b->view()->superview(), navigation->view());
    EXPECT_EQ(navigation->view()->subviews().size(), 2u);  // B's view and the bar
    EXPECT_TRUE(pushedFromAnEnd.expired());
    log.clear();
  }
}

// Screens whose every appearance starts the next push: asking for a transition
// meanwhile returns after a bounded chain, and the screen keeps one view shown.
TEST_F(ViewControllerTest, EndsThatKeepPushingNeverHoldTheLoop) {
  for (bool animated : {true, false}) {
    SCOPED_TRACE(animated);
    auto a = screen("A");
    auto navigation = Object::make<NavigationController>(a);
    show(navigation);
    bool keepPushing = true;
    int pushes = 0;
    // Each new screen carries the same hook, so every appearance would push another screen while
    // keepPushing holds.
    std::function<void()> pushNext = [&] {
      if (!keepPushing) return;
      auto next = screen("N");
      next->onDidAppear = pushNext;
      ++pushes;
      navigation->pushViewController(next, animated);
    };
    a->onDidAppear = pushNext;
    auto b = screen("B");
    b->onDidAppear = pushNext;
    navigation->pushViewController(b, animated);
    navigation->popViewController(animated);
    // The push-then-pop returns after a bounded number of hook pushes, no more than twice
    // kMaxChain plus two.
    EXPECT_LE(pushes, 2 * platform::PendingTransition::kMaxChain + 2);
    advance(1.0);
    // Stopping the hook and running another second lets the last transitions finish before the
    // checks.
    keepPushing = false;
    advance(1.0);
    EXPECT_EQ(navigation->topViewController()->view()->superview(), navigation->view());
    EXPECT_EQ(navigation->view()->subviews().size(), 2u);
    // Clears the hook whose lambda refers to this iteration's locals by reference.
    a->onDidAppear = nullptr;
    log.clear();
  }
}

// The loop's end in the middle of an animation lets every screen go: the
// pending ends hold screens that hold them back.
TEST_F(ViewControllerTest, ScreensInAnUnfinishedAnimationAreFreedWhenTheLoopEnds) {
  std::weak_ptr<ViewController> gone[4];
  {
    auto a = screen("A");
    auto b = screen("B");
    auto c = screen("C");
    auto navigation = Object::make<NavigationController>(b);
    gone[0] = a;
    gone[1] = b;
    gone[2] = c;
    gone[3] = navigation;
    show(a);
    // At 0.1 s both the present and the push are mid-animation when the window is dropped.
    a->present(navigation, true);
    navigation->pushViewController(c, true);
    advance(0.1);
    window.reset();
  }
  // Resetting the loop with a new clock discards its pending transition ends, and that is what
  // releases the four screens.
  loop().reset(std::make_shared<platform::ManualClock>());
  for (const auto& screen : gone) EXPECT_TRUE(screen.expired());
}

TEST_F(ViewControllerTest, AppearanceReachesTheTopScreenOfAPresentedContainer) {
  auto a = screen("A");
  show(a);
  auto b = screen("B");
  auto navigation = Object::make<NavigationController>(b);
  a->present(navigation, false);
  // Only B logs: the container is not a Recording, and its top screen is what receives the
  // appearance calls.
  EXPECT_EQ(log, (Log{"B.didLoad", "A.willDisappear", "B.willAppear", "B.didLayout", "A.didDisappear", "B.didAppear"}));
  log.clear();
  b->dismiss(false);  // from the child: closes the container it is in
  EXPECT_EQ(a->presentedViewController(), nullptr);
  EXPECT_EQ(log, (Log{"B.willDisappear", "A.willAppear", "A.didLayout", "B.didDisappear", "A.didAppear"}));
}

}  // namespace
