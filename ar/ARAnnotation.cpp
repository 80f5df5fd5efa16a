#include "ar/ARAnnotation.h"

namespace ar {

// Out of line so the view type need not be complete where annotations are used.
ARAnnotation::~ARAnnotation() = default;

}  // namespace ar
