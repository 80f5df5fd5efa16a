/*
 * Tests ResourceBundle lookups in a folder tree made for each test, and the search for the main
 * bundle from the build tree.
 */
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/ResourceBundle.h"
#include "tests/support/TestOutput.h"

namespace {

namespace fs = std::filesystem;

class ResourceBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes from sharing a root, and TearDown removes the
    // root again.
    root = testing_support::testOutputFolder() / ("pf-bundle-" + std::to_string(::getpid()));
    fs::create_directories(root / "images");
    std::ofstream(root / "Main.json") << "{}";
    std::ofstream(root / "images" / "cafe.png") << "png";
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(ResourceBundleTest, FindsResourcesByNameAndTypeInTheRootAndItsFolders) {
  platform::ResourceBundle bundle(root);
  EXPECT_EQ(bundle.pathForResource("Main", "json"), root / "Main.json");
  EXPECT_EQ(bundle.pathForResource("cafe", "png"), root / "images" / "cafe.png");
  // An empty type means the name already carries its extension, and lookups also reach into
  // subfolders such as images.
  EXPECT_EQ(bundle.pathForResource("cafe.png", ""), root / "images" / "cafe.png");
  EXPECT_FALSE(bundle.pathForResource("cafe", "jpg"));
  EXPECT_FALSE(bundle.pathForResource("", "png"));
  // A name that climbs out of the root is refused, and a default-constructed bundle finds nothing.
  EXPECT_FALSE(bundle.pathForResource("../etc/passwd", ""));
  EXPECT_FALSE(platform::ResourceBundle().pathForResource("Main", "json"));
}

TEST(ResourceBundle, MainBundleIsFoundFromTheBuildTree) {
  const auto located = platform::ResourceBundle::locate();
  ASSERT_TRUE(located);
  EXPECT_TRUE(fs::is_directory(*located));
}

}  // namespace
