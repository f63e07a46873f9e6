#include "engine/solvers/SolverSupport.h"

#include <cmath>

#include "engine/core/CAffine.h"
#include "engine/curves/CCurve.h"

namespace {

// A tangent that turns by no more than this per unit of parameter is treated as a straight line.
constexpr double kStraightTurnRate = 0.001;
// Speeds below this are taken as a curve point that does not move.
constexpr double kZeroSpeed = 1e-9;
// Parameters are allowed this far outside a domain before they are pulled back.
constexpr double kDomainSlack = 1e-9;
// Determinants below this make a 3x3 matrix singular for the engine's frames.
constexpr double kSingularFrameDeterminant = 1e-9;

}  // namespace

GeoStatus ClassifyCurvePoint(const CCurve& curve, double t, CurvePointModel& model) {
  ZqGePoint3d point;
  ZqGeVector3d tangent;
  double curvature = 0.0;
  double speed = 0.0;
  const GeoStatus status = curve.EvaluateCurvature(t, point, tangent, curvature, &speed, nullptr);
  if (status != kGeoOk) return status;
  model.point = point;
  model.tangent = tangent;
  model.speed = speed;
  if (std::abs(curvature * speed) <= kStraightTurnRate) {
    if (speed < kZeroSpeed) {
      model.radius = kFixedPointModel;
      model.speed = 0.0;
    } else {
      model.radius = kStraightModel;
    }
  } else {
    model.radius = 1.0 / curvature;
    // The centre lies on the left normal (+Z x T) scaled by the signed radius.
    const ZqGeVector3d leftNormal(-tangent.y, tangent.x, 0.0);
    model.centre = point + leftNormal * model.radius;
  }
  if (model.radius == kFixedPointModel) model.centre = point;
  return kGeoOk;
}

bool KeepParameterInDomain(double lo, double hi, double period, double& t, bool& lowFlag, bool& highFlag) {
  if (t < lo - kDomainSlack) {
    if (period != 0.0) {
      t += std::ceil((lo - t) / period) * period;
      if (t < lo) t += period;
      return false;
    }
    if (lowFlag) return true;
    lowFlag = true;
    t = lo;
  } else {
    lowFlag = false;
  }
  if (t > hi + kDomainSlack) {
    if (period != 0.0) {
      t -= std::ceil((t - hi) / period) * period;
      if (t > hi) t -= period;
      return false;
    }
    if (highFlag) return true;
    highFlag = true;
    t = hi;
  } else {
    highFlag = false;
  }
  return false;
}

// Declared with the affine frames that use it.
GeoStatus Invert3x3(const double (&m)[3][3], double (&out)[3][3]) {
  // Cofactor (r, c) of m: the signed 2x2 minor of the remaining rows and columns in ascending order.
  auto cofactor = [&m](int r, int c) {
    const int r0 = r == 0 ? 1 : 0, r1 = r == 2 ? 1 : 2;
    const int c0 = c == 0 ? 1 : 0, c1 = c == 2 ? 1 : 2;
    const double minor = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
    return ((r + c) % 2 == 0) ? minor : -minor;
  };
  double cof[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) cof[r][c] = cofactor(r, c);
  const double det = m[0][0] * cof[0][0] + m[0][1] * cof[0][1] + m[0][2] * cof[0][2];
  if (std::abs(det) < kSingularFrameDeterminant) return kGeoNearZero;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[i][j] = cof[j][i] / det;
  return kGeoOk;
}
