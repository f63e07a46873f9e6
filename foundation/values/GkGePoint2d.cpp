/*
 * Defines the shared origin and hands in-place point transforms to GkGeMatrix2d.
 */
#include "foundation/values/GkGePoint2d.h"

#include "foundation/values/GkGeMatrix2d.h"

constinit const GkGePoint2d GkGePoint2d::kOrigin{};

GkGePoint2d& GkGePoint2d::transformBy(const GkGeMatrix2d& m) { return *this = GkGeMatrix2d::multiplyPoint(m, *this); }
