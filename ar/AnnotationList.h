#pragma once

#include <memory>
#include <vector>

namespace ar {

class ARAnnotation;

// An ordered list of annotations, shared by reference with the app's lists.
using AnnotationList = std::vector<std::shared_ptr<ARAnnotation>>;

}  // namespace ar
