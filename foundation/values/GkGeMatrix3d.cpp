#include "foundation/values/GkGeMatrix3d.h"

#include <algorithm>
#include <cmath>

#include "foundation/values/GkGeMatrixMath.h"

namespace {
// A linear part whose determinant is below this in magnitude has no usable inverse.
constexpr double kSingular3x3Determinant = 1e-300;
// Rotations by less than this are the identity, whatever the axis.
constexpr double kNegligibleAngle = 1e-10;
// Beyond this magnitude an angle has lost every digit below a full turn; it is refused.
constexpr double kLargestAngle = 1e10;
// A unit normal whose x and y both lie below this share points nearly along z; its frame then starts from the
// y axis, since the z axis would give a poorly conditioned cross product.
constexpr double kNearlyAlongZ = 1.0 / 64.0;

GkGeVector3d column(const GkGeMatrix3d& m, int c) { return {m.entry[0][c], m.entry[1][c], m.entry[2][c]}; }

void setColumn(GkGeMatrix3d& m, int c, double x, double y, double z) {
  m.entry[0][c] = x;
  m.entry[1][c] = y;
  m.entry[2][c] = z;
}

// Column 3 := centre - L * centre for the linear part L already in `m`: the map then keeps `centre` fixed.
void fixCentre(GkGeMatrix3d& m, const GkGePoint3d& centre) {
  const GkGeVector3d image = GkGeMatrix3d::multiplyVector(m, centre.asVector());
  setColumn(m, 3, centre.x - image.x, centre.y - image.y, centre.z - image.z);
}

// The inverse of the affine part of `m` into `result`; false when the linear part is singular.
bool affineInverse(const GkGeMatrix3d& m, GkGeMatrix3d& result) {
  // The part is inverted divided by a power of two near its largest entry, whose determinant cannot overflow; the
  // determinant of the part itself is det * scale^3.
  double adj[3][3];
  double scale = 1.0;
  const double det = GkGeMatrixMath::scaledAdjugate3x3<4>(m.entry, adj, scale);
  if (!(std::fabs(det) >= kSingular3x3Determinant / (scale * scale * scale))) return false;
  result.setToIdentity();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) result.entry[r][c] = adj[r][c] / det / scale;
  const GkGeVector3d t = GkGeMatrix3d::multiplyVector(result, column(m, 3));
  setColumn(result, 3, -t.x, -t.y, -t.z);
  return true;
}
}  // namespace

constinit const GkGeMatrix3d GkGeMatrix3d::kIdentity{};

GkGeMatrix3d& GkGeMatrix3d::setToIdentity() { return *this = kIdentity; }

GkGeMatrix3d& GkGeMatrix3d::setToProduct(const GkGeMatrix3d& a, const GkGeMatrix3d& b) {
  GkGeMatrixMath::multiply<4>(a.entry, b.entry, entry);
  return *this;
}

GkGeMatrix3d GkGeMatrix3d::operator*(const GkGeMatrix3d& m) const {
  GkGeMatrix3d product;
  return product.setToProduct(*this, m);
}

double GkGeMatrix3d::det() const {
  double adj[3][3];
  return GkGeMatrixMath::adjugate3x3<4>(entry, adj);
}

bool GkGeMatrix3d::isPerspective(const GkGeTol& tol) const {
  const double t = tol.equalVector();
  return std::fabs(entry[3][0]) > t || std::fabs(entry[3][1]) > t || std::fabs(entry[3][2]) > t;
}

bool GkGeMatrix3d::isUniScaledOrtho(const GkGeTol& tol) const {
  const GkGeVector3d c0 = column(*this, 0), c1 = column(*this, 1), c2 = column(*this, 2);
  const double l0 = c0.length(), l1 = c1.length(), l2 = c2.length();
  const double t = tol.equalVector();
  const bool sameLengths = std::fabs(l0 - l1) <= t && std::fabs(l0 - l2) <= t && std::fabs(l1 - l2) <= t;
  return sameLengths && c0.isPerpendicularTo(c1, tol) && c0.isPerpendicularTo(c2, tol) && c1.isPerpendicularTo(c2, tol);
}

GkGeMatrix3d GkGeMatrix3d::inverse() const {
  GkGeMatrix3d result;
  if (!affineInverse(*this, result)) {
    GkGeContext::gErrorFunc(kGeSingularMatrix);
    result.setToIdentity();
  }
  return result;
}

GkGeMatrix3d& GkGeMatrix3d::invert() {
  GkGeMatrix3d result;
  if (affineInverse(*this, result))
    *this = result;
  else
    GkGeContext::gErrorFunc(kGeSingularMatrix);
  return *this;
}

GkGeMatrix3d& GkGeMatrix3d::setCoordSystem(const GkGePoint3d& origin, const GkGeVector3d& xAxis,
                                           const GkGeVector3d& yAxis, const GkGeVector3d& zAxis) {
  setToIdentity();
  setColumn(*this, 0, xAxis.x, xAxis.y, xAxis.z);
  setColumn(*this, 1, yAxis.x, yAxis.y, yAxis.z);
  setColumn(*this, 2, zAxis.x, zAxis.y, zAxis.z);
  setColumn(*this, 3, origin.x, origin.y, origin.z);
  return *this;
}

void GkGeMatrix3d::getCoordSystem(GkGePoint3d& origin, GkGeVector3d& xAxis, GkGeVector3d& yAxis,
                                  GkGeVector3d& zAxis) const {
  xAxis = column(*this, 0);
  yAxis = column(*this, 1);
  zAxis = column(*this, 2);
  const GkGeVector3d o = column(*this, 3);
  origin.set(o.x, o.y, o.z);
}

GkGeMatrix3d& GkGeMatrix3d::setToTranslation(const GkGeVector3d& v) {
  setToIdentity();
  setColumn(*this, 3, v.x, v.y, v.z);
  return *this;
}

GkGeMatrix3d GkGeMatrix3d::translation(const GkGeVector3d& v) {
  GkGeMatrix3d result;
  return result.setToTranslation(v);
}

GkGeMatrix3d& GkGeMatrix3d::setToScaling(double factor, const GkGePoint3d& centre) {
  setToIdentity();
  entry[0][0] = entry[1][1] = entry[2][2] = factor;
  setColumn(*this, 3, centre.x - factor * centre.x, centre.y - factor * centre.y, centre.z - factor * centre.z);
  return *this;
}

GkGeMatrix3d GkGeMatrix3d::scaling(double factor, const GkGePoint3d& centre) {
  GkGeMatrix3d result;
  return result.setToScaling(factor, centre);
}

double GkGeMatrix3d::scale() const {
  return std::sqrt(
      std::max({column(*this, 0).lengthSqrd(), column(*this, 1).lengthSqrd(), column(*this, 2).lengthSqrd()}));
}

GkGeMatrix3d& GkGeMatrix3d::setToPlaneToWorld(const GkGeVector3d& normal) {
  GkGeVector3d n = normal;
  if (!GkGeMatrixMath::normalizeOrReport(n)) return setToIdentity();
  const bool nearlyAlongZ = std::fabs(n.x) < kNearlyAlongZ && std::fabs(n.y) < kNearlyAlongZ;
  GkGeVector3d u = (nearlyAlongZ ? GkGeVector3d::kYAxis : GkGeVector3d::kZAxis).crossProduct(n);
  if (!GkGeMatrixMath::normalizeOrReport(u)) return setToIdentity();
  return setCoordSystem(GkGePoint3d::kOrigin, u, n.crossProduct(u), n);
}

GkGeMatrix3d GkGeMatrix3d::planeToWorld(const GkGeVector3d& normal) {
  GkGeMatrix3d result;
  return result.setToPlaneToWorld(normal);
}

GkGeMatrix3d GkGeMatrix3d::worldToPlane(const GkGeVector3d& normal) { return planeToWorld(normal).inverse(); }

GkGeMatrix3d& GkGeMatrix3d::setToRotation(double angle, const GkGeVector3d& axis, const GkGePoint3d& centre) {
  setToIdentity();
  if (std::fabs(angle) < kNegligibleAngle) return *this;
  if (!(std::fabs(angle) <= kLargestAngle)) {  // also a NaN
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  const double c = std::cos(angle), s = std::sin(angle);
  if (axis.isEqualTo(GkGeVector3d::kZAxis, GkGeContext::gTol)) {
    // About z itself: the plain turn of the xy plane, exact in z.
    entry[0][0] = c;
    entry[0][1] = -s;
    entry[1][0] = s;
    entry[1][1] = c;
  } else {
    GkGeVector3d k = axis;
    if (!GkGeMatrixMath::normalizeOrReport(k)) return *this;
    // Rodrigues' formula R = c I + s [k]x + (1 - c) k k^T; 1 - c as 2 sin^2(a/2) keeps small angles accurate.
    const double h = std::sin(0.5 * angle);
    const double v = 2.0 * h * h;
    entry[0][0] = c + v * k.x * k.x;
    entry[0][1] = v * k.x * k.y - s * k.z;
    entry[0][2] = v * k.x * k.z + s * k.y;
    entry[1][0] = v * k.x * k.y + s * k.z;
    entry[1][1] = c + v * k.y * k.y;
    entry[1][2] = v * k.y * k.z - s * k.x;
    entry[2][0] = v * k.x * k.z - s * k.y;
    entry[2][1] = v * k.y * k.z + s * k.x;
    entry[2][2] = c + v * k.z * k.z;
  }
  fixCentre(*this, centre);
  return *this;
}

GkGeMatrix3d GkGeMatrix3d::rotation(double angle, const GkGeVector3d& axis, const GkGePoint3d& centre) {
  GkGeMatrix3d result;
  return result.setToRotation(angle, axis, centre);
}

GkGeMatrix3d GkGeMatrix3d::mirroringInPlane(const GkGePoint3d& pointOnPlane, const GkGeVector3d& normal) {
  GkGeMatrix3d result;
  GkGeVector3d n = normal;
  if (!GkGeMatrixMath::normalizeOrReport(n)) return result;
  // I - 2 n n^T: the component along the normal changes sign.
  const double u[3] = {n.x, n.y, n.z};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) result.entry[r][c] = (r == c ? 1.0 : 0.0) - 2.0 * u[r] * u[c];
  fixCentre(result, pointOnPlane);
  return result;
}

GkGeMatrix3d GkGeMatrix3d::halfTurnAboutLine(const GkGePoint3d& pointOnLine, const GkGeVector3d& direction) {
  GkGeMatrix3d result;
  GkGeVector3d d = direction;
  if (!GkGeMatrixMath::normalizeOrReport(d)) return result;
  // 2 d d^T - I: the component along the line stays, the rest changes sign.
  const double u[3] = {d.x, d.y, d.z};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) result.entry[r][c] = 2.0 * u[r] * u[c] - (r == c ? 1.0 : 0.0);
  fixCentre(result, pointOnLine);
  return result;
}

GkGePoint3d GkGeMatrix3d::multiplyPoint(const GkGeMatrix3d& m, const GkGePoint3d& p) {
  const auto row = [&](int r) {
    return m.entry[r][0] * p.x + m.entry[r][1] * p.y + m.entry[r][2] * p.z + m.entry[r][3];
  };
  const double w = row(3);
  return {row(0) / w, row(1) / w, row(2) / w};
}

GkGeVector3d GkGeMatrix3d::multiplyVector(const GkGeMatrix3d& m, const GkGeVector3d& v) {
  const auto row = [&](int r) { return m.entry[r][0] * v.x + m.entry[r][1] * v.y + m.entry[r][2] * v.z; };
  return {row(0), row(1), row(2)};
}
