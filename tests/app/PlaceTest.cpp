/*
 * Checks Place on its own: the defaults after construction, description() following the current
 * name, and that distance written through the ARAnnotation base is read back by the place. The
 * checks also confirm that the annotation the AR view holds can be cast back to the same Place.
 */
#include <memory>

#include <gtest/gtest.h>

#include "app/places/Place.h"

namespace {

TEST(Place, ConstructionAloneGivesTheDefaults) {
  const auto place = std::make_shared<app::Place>();
  for (const auto* text : {&place->reference, &place->placeName, &place->address, &place->phoneNumber, &place->website,
                           &place->imageUrl}) {
    EXPECT_TRUE(text->empty());
  }
  EXPECT_EQ(place->rating, 0.0);
  EXPECT_EQ(place->totalUserRating, 0);
  EXPECT_FALSE(place->curLocation);
  EXPECT_FALSE(place->desLocation);
  // openNow defaults to true, while every text field is empty and the locations are null.
  EXPECT_TRUE(place->openNow);
  EXPECT_FALSE(place->title());
  EXPECT_FALSE(place->location());
  EXPECT_FALSE(place->active());
  EXPECT_EQ(place->description(), "");
}

TEST(Place, DescriptionIsTheNameAsItIsNow) {
  app::Place place;
  place.placeName = "Regent Cafe";
  EXPECT_EQ(place.description(), "Regent Cafe");
  place.placeName = "Jermyn Cafe";
  EXPECT_EQ(place.description(), "Jermyn Cafe");
}

TEST(Place, WhatTheARViewWritesIsThePlacesOwn) {
  auto place = std::make_shared<app::Place>();
  // Converts implicitly, so Place derives from ar::ARAnnotation and the annotation is the same
  // object.
  std::shared_ptr<ar::ARAnnotation> annotation = place;  // as the AR view holds it
  annotation->setDistanceFromUser(120.0);
  EXPECT_EQ(place->distanceFromUser(), 120.0);
  // The label finds its place again from the annotation it is handed.
  EXPECT_EQ(std::dynamic_pointer_cast<app::Place>(annotation), place);
}

}  // namespace
