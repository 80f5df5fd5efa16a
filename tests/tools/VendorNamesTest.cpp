/*
 * Reads every regular file under the source tree's tools and resources folders whole, folds ASCII
 * capitals to lower case, and fails for each listed name found anywhere in the text.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// Nothing the project ships under tools/ or resources/ names a maker of map
// or places services.
TEST(VendorNames, NoneInToolsOrResources) {
  const char* const names[] = {"google", "apple", "mapkit",    "mapbox", "foursquare",
                               "yelp",   "bing",  "microsoft", "tomtom", "gmaps"};
  int files = 0;
  for (const char* folder : {"tools", "resources"}) {
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(PF_SOURCE_DIR) / folder)) {
      if (!entry.is_regular_file()) continue;
      ++files;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream read;
      read << in.rdbuf();
      std::string text = read.str();
      std::transform(text.begin(), text.end(), text.begin(),
                     [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
      for (const char* name : names) EXPECT_EQ(text.find(name), std::string::npos) << entry.path() << ": " << name;
    }
  }
  // More than ten files must have been read, so the check cannot pass just by finding almost
  // nothing to scan.
  EXPECT_GT(files, 10);
}

}  // namespace
