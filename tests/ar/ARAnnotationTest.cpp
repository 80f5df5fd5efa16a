/*
 * Checks an ARAnnotation's starting state, and that setTitle keeps its own copy of the text, so
 * later edits to the caller's string do not reach it, while nullopt clears the title.
 */
#include <gtest/gtest.h>

#include "ar/ARAnnotation.h"

namespace {

using ar::ARAnnotation;

TEST(ARAnnotation, NewAnnotationHoldsTheDefaults) {
  const auto annotation = std::make_shared<ARAnnotation>();
  EXPECT_FALSE(annotation->title().has_value());
  EXPECT_EQ(annotation->location(), nullptr);
  EXPECT_EQ(annotation->annotationView(), nullptr);
  EXPECT_EQ(annotation->distanceFromUser(), 0.0);
  EXPECT_EQ(annotation->azimuth(), 0.0);
  EXPECT_EQ(annotation->verticalLevel(), 0);
  EXPECT_FALSE(annotation->active());
}

TEST(ARAnnotation, TitleIsACopyOfTheGivenText) {
  ARAnnotation annotation;
  std::string text = "Cafe";
  annotation.setTitle(text);
  // The stored title must stay "Cafe" after the caller's string changes.
  text += " Royal";
  EXPECT_EQ(annotation.title(), "Cafe");
  annotation.setTitle(std::nullopt);
  EXPECT_FALSE(annotation.title().has_value());
}

}  // namespace
