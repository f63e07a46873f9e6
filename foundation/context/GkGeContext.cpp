#include "foundation/context/GkGeContext.h"

#include <KvGe/GkError.h>

#include "foundation/values/GkGeVector3d.h"

namespace {
// Below this share of the length, x and y count as none: the vector lies nearly along z.
constexpr double kNearlyAlongAxis = 1.0 / 64.0;
}  // namespace

void raiseGeError(int code) { throw GkError(code); }

GkGeContext::ErrorFunction GkGeContext::gErrorFunc = &raiseGeError;
GkGeContext::OrthoVectorFunction GkGeContext::gOrthoVector = &GkGeContext::defaultOrthoVector;
constinit const GkGeTol GkGeContext::gTol{1e-10, 1e-10};

GkGeVector3d& GkGeContext::defaultOrthoVector(const GkGeVector3d& vector, GkGeVector3d& result) {
  const GkGeVector3d n = vector.normal(gTol);
  if (std::fabs(n.x) < kNearlyAlongAxis && std::fabs(n.y) < kNearlyAlongAxis)
    result = GkGeVector3d(n.z, 0.0, -n.x);
  else
    result = GkGeVector3d(-n.y, n.x, 0.0);
  result.normalize(gTol);
  return result;
}
