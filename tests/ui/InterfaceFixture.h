/*
 * Test classes and a fixture shared by the interface-file and storyboard tests. InfoPanel,
 * OwnerScreen and GridCell extend toolkit classes by listing outlets and actions in tables, always
 * calling the base class first so inherited entries stay, and record in public fields what loading
 * and events did to them for the tests to read. InterfaceFileTest registers these classes by name,
 * points the main resource bundle at a fresh folder for each test and restores the old root
 * afterwards; write() puts name.json into that folder.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/core/ResourceBundle.h"
#include "platform/ui/ActionTable.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/OutletTable.h"
#include "platform/ui/ViewController.h"
#include "tests/support/ManualTime.h"
#include "tests/support/TestOutput.h"

namespace ui_test {

// Records what interface-file loading did to it: outlets seen at awake time.
class InfoPanel : public platform::View {
 public:
  using View::View;
  // Each name added here is a key a file's "outlets" may use; a key missing from the table gives
  // error 5, "no outlet named".
  void outlets(platform::OutletTable& table) override {
    View::outlets(table);
    table.add("lblTitle", lblTitle);
    table.add("imagePlace", imagePlace);
  }
  void actions(platform::ActionTable& table) override {
    View::actions(table);
    // The file's "action" string is matched against this name; an unknown one gives error 6.
    table.add("pressDirection", &InfoPanel::pressDirection);
  }
  void awakeFromNib() override {
    ++awakeCount;
    // Checked at awake time, so it shows whether outlets were connected before awakeFromNib.
    titleConnectedAtAwake = lblTitle.lock() != nullptr;
  }
  // sender is the control that sent the action, the button in these files.
  void pressDirection(platform::Object* sender) {
    ++presses;
    lastSender = sender;
  }

  std::weak_ptr<platform::Label> lblTitle;
  std::weak_ptr<platform::ImageView> imagePlace;
  int awakeCount = 0;
  bool titleConnectedAtAwake = false;
  int presses = 0;
  // Kept only for comparing identity; never dereferenced.
  platform::Object* lastSender = nullptr;
};

class OwnerScreen : public platform::ViewController {
 public:
  using ViewController::ViewController;
  // The table for outlets that name "owner" in a file, filled from ownerOutlets or a screen's
  // "outlets".
  void outlets(platform::OutletTable& table) override {
    ViewController::outlets(table);
    table.add("panel", panel);
    table.add("lblTitle", lblTitle);
  }
  void actions(platform::ActionTable& table) override {
    ViewController::actions(table);
    table.add("longTap", &OwnerScreen::longTap);
    table.add("close", &OwnerScreen::close);
  }
  void longTap(platform::GestureRecognizer* recognizer) {
    // A null recognizer is recorded as -1, so a call without one shows up in states.
    states.push_back(recognizer ? int(recognizer->state()) : -1);
  }
  void close() { ++closes; }
  // Records whether the panel outlet was connected by the time the view loaded.
  void viewDidLoad() override { panelAtLoad = panel.lock() != nullptr; }
  // Records every segue identifier, and hands "data" on when the destination is also an
  // OwnerScreen.
  void prepareForSegue(platform::StoryboardSegue& segue, platform::Object*) override {
    prepared.push_back(segue.identifier);
    if (auto destination = std::dynamic_pointer_cast<OwnerScreen>(segue.destination)) destination->handedOver = "data";
  }

  std::weak_ptr<InfoPanel> panel;
  std::weak_ptr<platform::Label> lblTitle;
  std::vector<int> states;
  int closes = 0;
  bool panelAtLoad = false;
  std::vector<std::string> prepared;
  std::string handedOver;
};

// A collection cell whose prototype in a file connects lblTitle to its own label.
class GridCell : public platform::CollectionViewCell {
 public:
  using CollectionViewCell::CollectionViewCell;
  void outlets(platform::OutletTable& table) override {
    CollectionViewCell::outlets(table);
    table.add("lblTitle", lblTitle);
  }
  std::weak_ptr<platform::Label> lblTitle;
};

// Writes interface files into a fresh resource folder for one test.
class InterfaceFileTest : public testing_support::ManualTimeTest {
 protected:
  void SetUp() override {
    ManualTimeTest::SetUp();
    auto& registry = platform::ClassRegistry::shared();
    // Classes are found by the file's "class" string, so they must be registered before any load.
    registry.add<InfoPanel>("InfoPanel");
    registry.add<OwnerScreen>("OwnerScreen");
    registry.add<GridCell>("GridCell");
    // The bundle root is shared across tests; TearDown puts this value back.
    savedRoot = platform::ResourceBundle::main().root();
    // Named after the running test so no two tests share files.
    root = testing_support::testOutputFolder() /
           ("interface-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears files left by an earlier run before the test writes its own.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    platform::ResourceBundle::main().setRoot(root);
  }
  void TearDown() override {
    platform::ResourceBundle::main().setRoot(savedRoot);
    ManualTimeTest::TearDown();
  }
  // The temporary stream is destroyed at the end of the statement, so the file is flushed and
  // closed before any load reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(root / (name + ".json")) << text; }

  std::filesystem::path root;
  std::filesystem::path savedRoot;
};

}  // namespace ui_test
