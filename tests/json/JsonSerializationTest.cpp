/*
 * Checks parseJson and jsonText. Every kind of value may stand alone at the top, and printed text
 * is one line with sorted keys. Malformed bytes, nesting past kMaxJsonDepth and numbers beyond a
 * double all fail in kJsonErrorDomain. Errors place the fault by byte.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/json/JsonSerialization.h"

namespace {

TEST(JsonSerialization, AcceptsEveryKindOfTopLevelValue) {
  EXPECT_TRUE(platform::parseJson(R"({"a":1})").value().is_object());
  EXPECT_TRUE(platform::parseJson("[1,2]").value().is_array());
  EXPECT_TRUE(platform::parseJson(R"("text")").value().is_string());
  EXPECT_TRUE(platform::parseJson("4.5").value().is_number());
  EXPECT_TRUE(platform::parseJson("true").value().is_boolean());
  EXPECT_TRUE(platform::parseJson("null").value().is_null());
}

TEST(JsonSerialization, BytesThatAreNotJsonGiveAnErrorThatDoesNotQuoteThem) {
  // Empty and blank input, an unterminated string, markup, two values in a row and a byte invalid
  // in UTF-8 must all fail. No description may contain a word taken from the input.
  for (const std::string data : {"", "   ", "{\"placesAPIKey\": \"secret-value", "<html>", "{} {}", "\xFF"}) {
    const auto result = platform::parseJson(data);
    ASSERT_FALSE(result.ok()) << data;
    EXPECT_EQ(result.error().domain, platform::kJsonErrorDomain);
    EXPECT_EQ(result.error().description().find("secret"), std::string::npos);
  }
}

std::string nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonSerialization, NestingBeyondTheLimitIsNotJson) {
  // Depth kMaxJsonDepth passes both as bare arrays and as an object around kMaxJsonDepth - 1
  // arrays, so the object counts as one level.
  EXPECT_TRUE(platform::parseJson(nested(platform::kMaxJsonDepth)).ok());
  EXPECT_TRUE(platform::parseJson("{\"a\":" + nested(platform::kMaxJsonDepth - 1) + "}").ok());
  // One level more fails, and so do 70000 levels, whether closed arrays or unclosed braces.
  for (const std::string& data : {nested(platform::kMaxJsonDepth + 1), nested(70000),
                                  "{\"a\":" + nested(platform::kMaxJsonDepth) + "}", std::string(70000, '{')}) {
    const auto result = platform::parseJson(data);
    ASSERT_FALSE(result.ok()) << data.size();
    EXPECT_EQ(result.error().domain, platform::kJsonErrorDomain);
  }
}

TEST(JsonSerialization, NumbersOutOfRangeAreNotJsonAndTheFaultIsPlaced) {
  for (const std::string data : {"1e400", "[1,-1e400]", R"({"a":1E+999})"}) {
    const auto result = platform::parseJson(data);
    ASSERT_FALSE(result.ok()) << data;
    EXPECT_TRUE(result.error().userInfo.contains("byte")) << data;
  }
  // The position is reported as text; for "[1,}" it is "4", the length up to and including the
  // brace that breaks it.
  EXPECT_EQ(platform::parseJson("[1,}").error().userInfo.at("byte"), "4");
}

TEST(JsonSerialization, TextOfAValueIsOneLine) {
  const auto value = platform::parseJson("{\n \"b\": [1, \"x\"],\n \"a\": null\n}").value();
  // Indentation and newlines are gone, and "a" now comes before "b" although the input had them
  // the other way round.
  EXPECT_EQ(platform::jsonText(value), R"({"a":null,"b":[1,"x"]})");
}

}  // namespace
