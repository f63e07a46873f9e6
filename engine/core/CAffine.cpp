#include "engine/core/CAffine.h"

#include <cmath>

#include "engine/core/CRealArray.h"
#include "engine/core/Geo3d.h"

namespace {

// A normal this close to +Z keeps the world axes.
constexpr double kZAxisTilt = 5e-6;
// A normal within this of the z axis in x and y takes its x axis in the XZ plane, where the cross product
// with the z axis would be too short to be accurate.
constexpr double kNearZAxis = 1.0 / 64.0;
// Axes and normals at or below this norm are not normalised.
constexpr double kZeroNorm = 1e-6;

double Norm(const ZqGeVector3d& v) { return std::sqrt(Dot3(v, v)); }

ZqGeVector3d MultiplyMatrix(const double (&m)[3][3], const ZqGeVector3d& v) {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

void SetIdentityMatrix(double (&m)[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = i == j ? 1.0 : 0.0;
}

}  // namespace

CAffine::CAffine() { SetIdentityMatrix(matrix_); }

CAffine::CAffine(const ZqGePoint3d& origin, const ZqGeVector3d& xAxis, const ZqGeVector3d& yAxis,
                 const ZqGeVector3d* zAxis) {
  const ZqGeVector3d x = xAxis / Length3(xAxis);
  const ZqGeVector3d y = yAxis / Length3(yAxis);
  ZqGeVector3d z;
  if (zAxis != nullptr) {
    z = *zAxis;
    const double norm = Norm(z);
    if (norm > kZeroNorm) z /= norm;
  } else {
    z = Cross3(x, y);
  }
  SetFrame(origin, x, y, z);
}

CAffine::CAffine(const ZqGeVector3d& normal) { SetFrameAroundNormal(normal); }

CAffine::CAffine(const CRealArray& normal) {
  const auto component = [&](int i) { return i < normal.Count() ? normal[i] : 0.0; };
  SetFrameAroundNormal(ZqGeVector3d(component(0), component(1), component(2)));
}

void CAffine::SetFrame(const ZqGePoint3d& origin, const ZqGeVector3d& x, const ZqGeVector3d& y, const ZqGeVector3d& z) {
  const ZqGeVector3d* columns[3] = {&x, &y, &z};
  for (int j = 0; j < 3; ++j) {
    matrix_[0][j] = columns[j]->x;
    matrix_[1][j] = columns[j]->y;
    matrix_[2][j] = columns[j]->z;
  }
  translation_ = origin;
}

void CAffine::SetFrameAroundNormal(ZqGeVector3d n) {
  SetIdentityMatrix(matrix_);
  translation_ = ZqGePoint3d();
  const double norm = Norm(n);
  if (norm > kZeroNorm) n /= norm;
  ZqGeVector3d x(1.0, 0.0, 0.0);
  ZqGeVector3d y(0.0, 1.0, 0.0);
  if (!(std::abs(n.z - 1.0) <= kZAxisTilt)) {
    if (std::abs(n.x) <= kNearZAxis && std::abs(n.y) <= kNearZAxis) {
      x = ZqGeVector3d(n.z, 0.0, -n.x);
    } else {
      x = ZqGeVector3d(-n.y, n.x, 0.0);
    }
    const double xNorm = Norm(x);
    if (!(xNorm > kZeroNorm)) return;  // no usable frame: stays the identity
    x /= xNorm;
    y = Cross3(n, x);
  }
  // The frame from axes, origin 0: x and y are unit already; n is kept as given when it was too short.
  SetFrame(ZqGePoint3d(), x / Length3(x), y / Length3(y), n);
}

void CAffine::SetIdentity() { SetIdentityMatrix(matrix_); }

bool CAffine::IsAffine() const { return true; }

GeoStatus CAffine::TransformPoint(ZqGePoint3d point, ZqGePoint3d& out) const {
  const ZqGeVector3d image = MultiplyMatrix(matrix_, AsVector3(point));
  out = ZqGePoint3d(image.x + translation_.x, image.y + translation_.y, image.z + translation_.z);
  return kGeoOk;
}

GeoStatus CAffine::TransformVector(ZqGeVector3d vector, ZqGeVector3d& out) const {
  out = MultiplyMatrix(matrix_, vector);
  return kGeoOk;
}

GeoStatus CAffine::Invert(const CAffine& other) {
  double inverse[3][3];
  const GeoStatus status = Invert3x3(other.matrix_, inverse);
  if (status != kGeoOk) return status;
  const ZqGeVector3d moved = MultiplyMatrix(inverse, AsVector3(other.translation_));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) matrix_[i][j] = inverse[i][j];
  translation_ = ZqGePoint3d(-moved.x, -moved.y, -moved.z);
  return kGeoOk;
}

GeoStatus CAffine::InverseTransformPoint(const ZqGePoint3d& point, ZqGePoint3d& out) const {
  double inverse[3][3];
  const GeoStatus status = Invert3x3(matrix_, inverse);
  if (status != kGeoOk) return status;
  out = AsPoint3(MultiplyMatrix(inverse, Sub3(point, translation_)));
  return kGeoOk;
}

GeoStatus CAffine::InverseTransformVector(const ZqGeVector3d& vector, ZqGeVector3d& out) const {
  double inverse[3][3];
  const GeoStatus status = Invert3x3(matrix_, inverse);
  if (status != kGeoOk) return status;
  out = MultiplyMatrix(inverse, vector);
  return kGeoOk;
}
