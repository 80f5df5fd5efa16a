#pragma once

#include <memory>

#include "ar/AnnotationList.h"
#include "platform/geo/Location.h"

namespace ar {

class ARAnnotation;
class ARAnnotationView;
class ARViewController;

// How the AR view asks its host for a view per annotation and, optionally,
// for a new annotation list once the user has moved far. The AR view holds
// its data source without ownership.
class ARDataSource {
 public:
  enum class Operation { viewForAnnotation, shouldReloadWithLocation };

  virtual ~ARDataSource() = default;

  // Required: a new view for `annotation`, never null.
  virtual std::shared_ptr<ARAnnotationView> arViewForAnnotation(ARViewController& controller,
                                                                const std::shared_ptr<ARAnnotation>& annotation) = 0;

  // Optional: the annotations that replace the AR view's own, for the new
  // reload location. Asked only when implements() says so.
  virtual AnnotationList arShouldReloadWithLocation(ARViewController& /*controller*/,
                                                    const platform::LocationRef& /*location*/) {
    return {};
  }

  // Whether this data source implements `operation`. A data source that
  // overrides arShouldReloadWithLocation() says so here as well.
  virtual bool implements(Operation operation) const { return operation == Operation::viewForAnnotation; }
};

}  // namespace ar
