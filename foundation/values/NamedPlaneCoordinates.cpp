#include "foundation/values/NamedPlaneCoordinates.h"

#include <utility>

namespace {
// The in-plane coordinates of (x, y, z) on a named plane, in the plane's own order.
std::pair<double, double> inPlane(double x, double y, double z, NamedPlane plane) {
  switch (plane) {
    case NamedPlane::kYZ:
      return {y, z};
    case NamedPlane::kZX:
      return {z, x};
    case NamedPlane::kXY:
    case NamedPlane::kOther:
      break;
  }
  return {x, y};
}
}  // namespace

ZqGePoint2d coordinatesOnNamedPlane(const ZqGePoint3d& p, NamedPlane plane) {
  const auto [u, v] = inPlane(p.x, p.y, p.z, plane);
  return {u, v};
}

ZqGeVector2d coordinatesOnNamedPlane(const ZqGeVector3d& v, NamedPlane plane) {
  const auto [a, b] = inPlane(v.x, v.y, v.z, plane);
  return {a, b};
}

double angleOnXYPlane(const ZqGeVector3d& v) {
  // The angle from the vector to the x axis turning counter-clockwise seen from -z is the angle from the x axis
  // to the vector seen from +z. The z part is dropped first: it would tilt the vector out of the plane and
  // enlarge the angle.
  ZqGeVector3d flat(v.x, v.y, 0.0);
  const double length = flat.length();
  if (length > 0.0) flat /= length;
  return flat.angleTo(ZqGeVector3d::kXAxis, -ZqGeVector3d::kZAxis);
}
