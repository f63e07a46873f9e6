#include "foundation/values/Box2dExtents.h"

#include <algorithm>

namespace {
// One coordinate of a non-empty box: the value raises the max, or else lowers the min.
void extendAxis(double& min, double& max, double value) {
  if (value > max)
    max = value;
  else if (value < min)
    min = value;
}
}  // namespace

Box2dExtents& Box2dExtents::setEmpty() { return *this = Box2dExtents(); }

Box2dExtents& Box2dExtents::addPoint(const GkGePoint2d& p) {
  if (isEmpty()) {
    minPoint = maxPoint = p;
  } else {
    minPoint.set(std::min(minPoint.x, p.x), std::min(minPoint.y, p.y));
    maxPoint.set(std::max(maxPoint.x, p.x), std::max(maxPoint.y, p.y));
  }
  return *this;
}

void extendMinMaxBox3d(double (&box)[6], const GkGePoint3d& p) {
  GkGePoint3d minPoint(box[0], box[1], box[2]), maxPoint(box[3], box[4], box[5]);
  extendMinMaxBox3d(minPoint, maxPoint, p);
  const double updated[6] = {minPoint.x, minPoint.y, minPoint.z, maxPoint.x, maxPoint.y, maxPoint.z};
  std::copy(updated, updated + 6, box);
}

void extendMinMaxBox3d(GkGePoint3d& minPoint, GkGePoint3d& maxPoint, const GkGePoint3d& p) {
  if (minPoint.x > maxPoint.x || minPoint.y > maxPoint.y || minPoint.z > maxPoint.z) {
    minPoint = maxPoint = p;
    return;
  }
  extendAxis(minPoint.x, maxPoint.x, p.x);
  extendAxis(minPoint.y, maxPoint.y, p.y);
  extendAxis(minPoint.z, maxPoint.z, p.z);
}
