/*
 * Keeps a bound block in one of two forms, told apart by isBox_. As a box, first_ and second_ are
 * the minimum and maximum corners; as an oriented block, first_ is the centre and second_ holds
 * the half lengths along directions_. frame() reads either form as centre, directions and half
 * lengths, and setFrame() stores such a frame in the oriented form. setToBox() switches between
 * the forms. Code that uses second_ must respect isBox_, since the field is a position in one form
 * and three lengths in the other.
 */
#include "curves/3d/GkGeBoundBlock3dImpl.h"

#include <KvGe/GkError.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/context/GkGeContext.h"
#include "foundation/values/Box2dExtents.h"

namespace {

// Also reads second_ when it holds half lengths; k then selects the length along direction k.
double coordinate(const GkGePoint3d& p, int k) { return k == 0 ? p.x : (k == 1 ? p.y : p.z); }
double coordinate(const GkGeVector3d& v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }

// A unit vector perpendicular to `v` (which must not be zero), and a second one perpendicular to both. The first is
// v crossed with the axis that `v` leans on least, or the context's perpendicular where that cross vanishes.
std::pair<GkGeVector3d, GkGeVector3d> perpendicularPair(const GkGeVector3d& v) {
  GkGeVector3d axis = GkGeVector3d::kXAxis;
  if (std::abs(v.z) > std::abs(v.y) && std::abs(v.y) < std::abs(v.x))
    axis = GkGeVector3d::kYAxis;
  else if (std::abs(v.z) < std::abs(v.x) && std::abs(v.z) < std::abs(v.y))
    axis = GkGeVector3d::kZAxis;
  GkGeVector3d first = v.crossProduct(axis);
  // For v = (1, 0, 0) the strict comparisons above all fail, so the axis stays X and the cross
  // product is zero; perpVector() then supplies the direction.
  if (first.isZeroLength(GkGeContext::gTol.equalVector())) first = v.perpVector();
  first.normalize(GkGeContext::gTol);
  GkGeVector3d second = v.crossProduct(first);
  second.normalize(GkGeContext::gTol);
  return {first, second};
}

// Fills in the directions whose half length vanished (`present` false) from the others: one missing is the unit
// cross product of the two present ones (in the order 1 = 2 x 3, 2 = 1 x 3, 3 = 1 x 2), two missing are a
// perpendicular pair of the present one.
void completeDirections(GkGeVector3d (&d)[3], const bool (&present)[3]) {
  const int count = int(present[0]) + int(present[1]) + int(present[2]);
  // With no direction present there is nothing to derive from, so the array stays as it came.
  // transformBy() gets here when a matrix flattens all three edges.
  if (count == 3 || count == 0) return;
  if (count == 1) {
    const int kept = present[0] ? 0 : (present[1] ? 1 : 2);
    const auto [first, second] = perpendicularPair(d[kept]);
    const int a = kept == 0 ? 1 : 0;
    const int b = kept == 2 ? 1 : 2;
    d[a] = first;
    d[b] = second;
    return;
  }
  const int missing = !present[0] ? 0 : (!present[1] ? 1 : 2);
  const int a = missing == 0 ? 1 : 0;
  const int b = missing == 2 ? 1 : 2;
  GkGeVector3d cross = d[a].crossProduct(d[b]);
  // The two present directions can be parallel after a flattening matrix; any perpendicular of one
  // of them then serves. The oriented set() throws on such input before it gets here.
  if (cross.isZeroLength(GkGeContext::gTol.equalVector())) cross = d[a].perpVector();
  d[missing] = cross.normal(GkGeContext::gTol);
}

bool isAlongAnAxis(const GkGeVector3d& d) {
  return d.isParallelTo(GkGeVector3d::kXAxis, GkGeContext::gTol) ||
         d.isParallelTo(GkGeVector3d::kYAxis, GkGeContext::gTol) ||
         d.isParallelTo(GkGeVector3d::kZAxis, GkGeContext::gTol);
}

}  // namespace

GkGeBoundBlock3dImpl::~GkGeBoundBlock3dImpl() = default;

bool GkGeBoundBlock3dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kBoundBlock3d || GkGeEntity3dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeBoundBlock3dImpl::type() const { return ZqGe::kBoundBlock3d; }

GkGeEntity3dImpl* GkGeBoundBlock3dImpl::copy() const { return new GkGeBoundBlock3dImpl(*this); }

bool GkGeBoundBlock3dImpl::isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& block = static_cast<const GkGeBoundBlock3dImpl&>(other);
  // Forms must match: a box and an oriented block covering the same points compare unequal, as
  // their stored fields mean different things.
  if (isBox_ != block.isBox_ || !first_.isEqualTo(block.first_, tol) || !second_.isEqualTo(block.second_, tol))
    return false;
  for (int i = 0; i < 3; ++i)
    if (!directions_[i].isEqualTo(block.directions_[i], tol)) return false;
  return true;
}

GkGeBoundBlock3dImpl::Frame GkGeBoundBlock3dImpl::frame() const {
  Frame f;
  for (int i = 0; i < 3; ++i) f.directions[i] = directions_[i];
  // The box from (0, 0, 0) to (4, 2, 6) gives centre (2, 1, 3) and half lengths 2, 1, 3.
  if (isBox_) {
    f.centre = GkGePoint3d((first_.x + second_.x) * 0.5, (first_.y + second_.y) * 0.5, (first_.z + second_.z) * 0.5);
    for (int k = 0; k < 3; ++k) f.halfLengths[k] = (coordinate(second_, k) - coordinate(first_, k)) * 0.5;
  } else {
    f.centre = first_;
    for (int k = 0; k < 3; ++k) f.halfLengths[k] = coordinate(second_, k);
  }
  return f;
}

void GkGeBoundBlock3dImpl::setFrame(const Frame& f) {
  isBox_ = false;
  first_ = f.centre;
  second_.set(f.halfLengths[0], f.halfLengths[1], f.halfLengths[2]);
  for (int i = 0; i < 3; ++i) directions_[i] = f.directions[i];
}

// Only the box form can be empty, and one reversed axis is enough. Equal corners are a single
// point, not empty.
bool GkGeBoundBlock3dImpl::isEmptyBox() const {
  return isBox_ && (first_.x > second_.x || first_.y > second_.y || first_.z > second_.z);
}

void GkGeBoundBlock3dImpl::coordinates(const GkGeVector3d& v, double (&result)[3]) const {
  // Cramer's rule on the basis d1, d2, d3: for perpendicular directions these are the plain dot products, for
  // oblique ones the amounts of each direction that add up to v.
  const GkGeVector3d& d1 = directions_[0];
  const GkGeVector3d& d2 = directions_[1];
  const GkGeVector3d& d3 = directions_[2];
  const GkGeVector3d d2xd3 = d2.crossProduct(d3);
  const double det = d1.dotProduct(d2xd3);
  // Linearly dependent directions have no unique amounts; the dot products avoid dividing by zero.
  if (det == 0.0) {
    for (int i = 0; i < 3; ++i) result[i] = v.dotProduct(directions_[i]);
    return;
  }
  // With d1 = (1, 0, 0), d2 = (0.6, 0.8, 0), d3 = (0, 0, 1) and v = (1.6, 0.8, 0), det is 0.8 and
  // the result is 1, 1, 0, whereas a plain dot product with d1 would give 1.6.
  result[0] = v.dotProduct(d2xd3) / det;
  result[1] = d1.dotProduct(v.crossProduct(d3)) / det;
  result[2] = d1.dotProduct(d2.crossProduct(v)) / det;
}

GkGeBoundBlock3dImpl& GkGeBoundBlock3dImpl::transformBy(const GkGeMatrix3d& matrix) {
  // Must come before the conversion: emptiness is recognised only in the box form, so an empty box
  // is returned as it is.
  if (isEmptyBox()) return *this;
  setToBox(false);
  Frame f = frame();
  f.centre.transformBy(matrix);
  bool present[3];
  for (int i = 0; i < 3; ++i) {
    GkGeVector3d image = f.directions[i];
    image.transformBy(matrix);
    const double length = image.length();
    present[i] = length > 0.0 && std::isfinite(length);
    // The stretch moves from the direction into the half length, which keeps directions at unit
    // length. Scaling X by 3 turns a half length of 2 into 6 and leaves the direction (1, 0, 0).
    if (present[i]) {
      f.directions[i] = image / length;
      f.halfLengths[i] *= length;
    } else {
      // The matrix flattens the block along this edge: no thickness there, and a direction from the other two.
      f.halfLengths[i] = 0.0;
    }
  }
  completeDirections(f.directions, present);
  setFrame(f);
  // Directions may have been swapped or reversed, as by a quarter turn. setToBox() recomputes the
  // corners from the extents, so the half lengths land on the right axes.
  if (isAlongAnAxis(directions_[0]) && isAlongAnAxis(directions_[1]) && isAlongAnAxis(directions_[2])) setToBox(true);
  return *this;
}

GkGeBoundBlock3dImpl& GkGeBoundBlock3dImpl::translateBy(const GkGeVector3d& v) {
  if (isEmptyBox()) return *this;
  first_ += v;
  // In the oriented form second_ holds lengths, which a translation must not change.
  if (isBox_) second_ += v;
  return *this;
}

// Half lengths are left alone, so the matrix must preserve lengths. Unlike transformBy(), this
// leaves the block in the oriented form even if its directions end up along the axes.
void GkGeBoundBlock3dImpl::mapRigidly(const GkGeMatrix3d& matrix) {
  if (isEmptyBox()) return;
  setToBox(false);
  first_.transformBy(matrix);
  for (auto& d : directions_) d.transformBy(matrix);
}

GkGeBoundBlock3dImpl& GkGeBoundBlock3dImpl::rotateBy(double angle, const GkGeVector3d& axis,
                                                     const GkGePoint3d& centre) {
  if (!std::isfinite(angle)) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  mapRigidly(GkGeMatrix3d::rotation(angle, axis, centre));
  return *this;
}

GkGeBoundBlock3dImpl& GkGeBoundBlock3dImpl::mirror(const GkGePlane& plane) {
  mapRigidly(GkGeMatrix3d::mirroring(plane));
  return *this;
}

GkGeBoundBlock3dImpl& GkGeBoundBlock3dImpl::scaleBy(double factor, const GkGePoint3d& centre) {
  // Sorting the corners below would turn an empty box into a real one, so it leaves here.
  if (isEmptyBox()) return *this;
  const GkGeMatrix3d scaling = GkGeMatrix3d::scaling(factor, centre);
  first_.transformBy(scaling);
  if (isBox_) {
    // A negative factor swaps the corners' roles; the box stays the same set of points either way.
    second_.transformBy(scaling);
    // Scaling the box (1, 1, 1) to (3, 2, 2) by -1 about the origin gives corners (-1, -1, -1) and
    // (-3, -2, -2); sorting restores (-3, -2, -2) as the minimum.
    GkGePoint3d low(std::min(first_.x, second_.x), std::min(first_.y, second_.y), std::min(first_.z, second_.z));
    GkGePoint3d high(std::max(first_.x, second_.x), std::max(first_.y, second_.y), std::max(first_.z, second_.z));
    first_ = low;
    second_ = high;
  } else {
    // The block is symmetric about its centre, so a negative factor needs no change of direction,
    // only the absolute value to keep the lengths non-negative.
    second_ = GkGePoint3d::kOrigin + second_.asVector() * std::abs(factor);
  }
  return *this;
}

void GkGeBoundBlock3dImpl::getMinMaxPoints(GkGePoint3d& minPoint, GkGePoint3d& maxPoint) const {
  if (isBox_) {
    minPoint = first_;
    maxPoint = second_;
    return;
  }
  // Along each axis the reach is the sum of the half lengths weighted by the size of each
  // direction's component. Directions (0.6, 0.8, 0), (-0.8, 0.6, 0), (0, 0, 1) with half lengths
  // 5, 10, 1 reach 11, 10 and 1.
  GkGeVector3d reach;
  for (int k = 0; k < 3; ++k) {
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) sum += std::abs(coordinate(directions_[i], k) * coordinate(second_, i));
    (k == 0 ? reach.x : (k == 1 ? reach.y : reach.z)) = sum;
  }
  minPoint = first_ - reach;
  maxPoint = first_ + reach;
}

void GkGeBoundBlock3dImpl::get(GkGePoint3d& base, GkGeVector3d& side1, GkGeVector3d& side2, GkGeVector3d& side3) const {
  GkGeVector3d* sides[3] = {&side1, &side2, &side3};
  if (isBox_) {
    for (int i = 0; i < 3; ++i) *sides[i] = directions_[i] * (coordinate(second_, i) - coordinate(first_, i));
    base = first_;
    return;
  }
  for (int i = 0; i < 3; ++i) *sides[i] = directions_[i] * (2.0 * coordinate(second_, i));
  // Uses the sides just written, so they must be filled first.
  base = first_ - side1 * 0.5 - side2 * 0.5 - side3 * 0.5;
}

GkGeBoundBlock3dImpl& GkGeBoundBlock3dImpl::set(const GkGePoint3d& base, const GkGeVector3d& side1,
                                                const GkGeVector3d& side2, const GkGeVector3d& side3) {
  const GkGeVector3d sides[3] = {side1, side2, side3};
  const GkGeTol& tol = GkGeContext::gTol;
  Frame f;
  bool present[3];
  for (int i = 0; i < 3; ++i) {
    // A side within tolerance of zero counts as missing: it gets no thickness, and
    // completeDirections() replaces its direction. Sides (4, 0, 0), (0, 2, 0) and zero give half
    // lengths 2, 1, 0 and a third direction along Z.
    present[i] = !sides[i].isZeroLength(tol.equalVector());
    const double length = present[i] ? sides[i].length() : 0.0;
    f.directions[i] = present[i] ? sides[i] / length : sides[i];
    f.halfLengths[i] = length * 0.5;
  }
  // Three missing sides collapse to a box of the single point `base`.
  if (!present[0] && !present[1] && !present[2]) return set(base, base);
  // The checks throw before setFrame(), so rejected sides leave the block unchanged.
  const auto parallel = [&](int a, int b) { return sides[a].isParallelTo(sides[b], tol); };
  if (!present[0]) {
    if (parallel(1, 2)) throw GkError(kGeInvalidInput);
  } else if (!present[1]) {
    if (parallel(0, 2)) throw GkError(kGeInvalidInput);
  } else if (!present[2]) {
    if (parallel(0, 1)) throw GkError(kGeInvalidInput);
  } else if (parallel(0, 1) || parallel(0, 2) || parallel(1, 2) ||
             f.directions[2].crossProduct(f.directions[1]).isPerpendicularTo(f.directions[0], tol)) {
    throw GkError(kGeInvalidInput);  // the three sides lie in one plane
  }
  completeDirections(f.directions, present);
  f.centre = base + side1 * 0.5 + side2 * 0.5 + side3 * 0.5;
  setFrame(f);
  return *this;
}

GkGeBoundBlock3dImpl& GkGeBoundBlock3dImpl::set(const GkGePoint3d& p1, const GkGePoint3d& p2) {
  directions_[0] = GkGeVector3d::kXAxis;
  directions_[1] = GkGeVector3d::kYAxis;
  directions_[2] = GkGeVector3d::kZAxis;
  // The corners are not sorted; a minimum above the maximum on some axis makes the box empty.
  first_ = p1;
  second_ = p2;
  isBox_ = true;
  return *this;
}

GkGeBoundBlock3dImpl& GkGeBoundBlock3dImpl::extend(const GkGePoint3d& point) {
  if (isBox_) {
    extendMinMaxBox3d(first_, second_, point);
    return *this;
  }
  Frame f = frame();
  double r[3];
  coordinates(point - f.centre, r);
  for (int i = 0; i < 3; ++i) {
    const double h = f.halfLengths[i];
    // Only the face towards the point moves. With half length 2 and the point at 5, the growth is
    // 1.5: the half length becomes 3.5, the centre shifts by 1.5, and the span -2 to 2 becomes -2
    // to 5.
    if (r[i] > h) {
      const double growth = (r[i] - h) * 0.5;
      f.halfLengths[i] += growth;
      f.centre += f.directions[i] * growth;
    } else if (r[i] < -h) {
      const double growth = (-h - r[i]) * 0.5;
      f.halfLengths[i] += growth;
      f.centre -= f.directions[i] * growth;
    }
  }
  setFrame(f);
  return *this;
}

GkGeBoundBlock3dImpl& GkGeBoundBlock3dImpl::swell(double distance) {
  if (isEmptyBox()) return *this;
  // Each face of a box moves by `distance`, and each half length of an oriented block grows by it
  // along its own edge. A negative distance shrinks, and can leave a box empty.
  const GkGeVector3d step(distance, distance, distance);
  if (isBox_) {
    first_ -= step;
    second_ += step;
  } else {
    second_ += step;
  }
  return *this;
}

bool GkGeBoundBlock3dImpl::contains(const GkGePoint3d& point, const GkGeTol& tol) const {
  const double t = tol.equalPoint();
  if (isBox_) {
    for (int k = 0; k < 3; ++k)
      if (coordinate(first_, k) > coordinate(point, k) + t || coordinate(point, k) - t > coordinate(second_, k))
        return false;
    return true;
  }
  double r[3];
  // Amounts along the edges, not projections, so oblique blocks are judged correctly; the
  // tolerance too is measured along each edge.
  coordinates(point - first_, r);
  for (int i = 0; i < 3; ++i)
    if (std::abs(r[i]) > coordinate(second_, i) + t) return false;
  return true;
}

bool GkGeBoundBlock3dImpl::isDisjoint(const GkGeBoundBlock3dImpl& other, const GkGeTol& tol) const {
  if (isBox_ && other.isBox_) {
    const double t = GkGeContext::gTol.equalPoint();
    for (int k = 0; k < 3; ++k) {
      if (coordinate(other.first_, k) - t > coordinate(second_, k)) return true;
      if (coordinate(other.second_, k) + t < coordinate(first_, k)) return true;
    }
    return false;
  }
  // Swaps at most once: in the swapped call this object is the box and the other is not, so the
  // test fails and the general case runs.
  if (!isBox_ && other.isBox_) return other.isDisjoint(*this, tol);

  // Separating axes of two parallelepipeds: the edge directions, the face normals (which differ from the edges
  // when the edges are oblique) and the cross products of an edge of each.
  const Frame a = frame();
  const Frame b = other.frame();
  const GkGeVector3d between = b.centre - a.centre;
  const auto radius = [](const Frame& f, const GkGeVector3d& axis) {
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) sum += std::abs(axis.dotProduct(f.directions[i]) * f.halfLengths[i]);
    return sum;
  };
  const auto separates = [&](const GkGeVector3d& axis) {
    // Two convex bodies are apart on an axis when their centres lie further apart than both
    // projected radii together; the tolerance lets near contact count as touching.
    return std::abs(axis.dotProduct(between)) > radius(a, axis) + radius(b, axis) + tol.equalPoint();
  };
  for (int i = 0; i < 3; ++i)
    if (separates(a.directions[i]) || separates(b.directions[i])) return true;
  for (const Frame* f : {&a, &b})
    for (int i = 0; i < 3; ++i) {
      GkGeVector3d normal = f->directions[(i + 1) % 3].crossProduct(f->directions[(i + 2) % 3]);
      ZqGe::ErrorCondition status = ZqGe::kOk;
      normal.normalize(0.0, status);
      if (separates(normal)) return true;
    }
  // Parallel edges give a zero axis; both sides of the comparison then vanish apart from the
  // tolerance, so it does not separate.
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 3; ++k)
      if (separates(a.directions[j].crossProduct(b.directions[k]))) return true;
  return false;
}

bool GkGeBoundBlock3dImpl::isBox() const { return isBox_; }

GkGeBoundBlock3dImpl& GkGeBoundBlock3dImpl::setToBox(bool toBox) {
  if (toBox == isBox_) return *this;
  if (toBox) {
    // Becoming a box can enlarge the block, since its axis-aligned extents replace it, and the old
    // directions are lost. Switching back does not recover them.
    GkGePoint3d low;
    GkGePoint3d high;
    getMinMaxPoints(low, high);
    set(low, high);
    return *this;
  }
  // frame() is evaluated while isBox_ is still true, so the corners are read as corners before
  // setFrame() overwrites them with centre and half lengths.
  setFrame(frame());
  return *this;
}
