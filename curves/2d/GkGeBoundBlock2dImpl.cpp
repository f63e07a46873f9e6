#include "curves/2d/GkGeBoundBlock2dImpl.h"

#include <cmath>

#include "foundation/context/GkGeContext.h"
#include "foundation/values/Box2dExtents.h"

namespace {

// Grows the box by the two corners moved by `v`, both computed before either is added; an empty box stays.
void extendBy(Box2dExtents& box, const GkGeVector2d& v) {
  if (box.isEmpty()) return;
  const GkGePoint2d movedMin = box.minPoint + v;
  const GkGePoint2d movedMax = box.maxPoint + v;
  box.addPoint(movedMin);
  box.addPoint(movedMax);
}

// Edges are perpendicular when the cosine of their angle is within the tolerance; zero edges count as
// perpendicular. Relative to the lengths, so that the answer does not depend on the block's size.
bool arePerpendicular(const GkGeVector2d& a, const GkGeVector2d& b) {
  return std::abs(a.dotProduct(b)) <= GkGeContext::gTol.equalVector() * a.length() * b.length();
}

}  // namespace

bool GkGeBoundBlock2dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kBoundBlock2d || GkGeEntity2dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeBoundBlock2dImpl::type() const { return ZqGe::kBoundBlock2d; }

GkGeEntity2dImpl* GkGeBoundBlock2dImpl::copy() const { return new GkGeBoundBlock2dImpl(*this); }

bool GkGeBoundBlock2dImpl::isEqualTo(const GkGeEntity2dImpl& other, const GkGeTol& tol) const {
  if (other.type() != ZqGe::kBoundBlock2d) return false;
  const auto& block = static_cast<const GkGeBoundBlock2dImpl&>(other);
  return isBox_ == block.isBox_ && first_.isEqualTo(block.first_, tol) && second_.isEqualTo(block.second_, tol) &&
         direction1_.isEqualTo(block.direction1_, tol) && direction2_.isEqualTo(block.direction2_, tol);
}

GkGeBoundBlock2dImpl& GkGeBoundBlock2dImpl::transformBy(const GkGeMatrix2d& matrix) {
  if (isBox_) {
    direction1_.set(second_.x - first_.x, 0.0);
    direction2_.set(0.0, second_.y - first_.y);
    isBox_ = false;
  }
  first_.transformBy(matrix);
  second_ = first_;
  direction1_ = GkGeMatrix2d::multiplyVector(matrix, direction1_);
  direction2_ = GkGeMatrix2d::multiplyVector(matrix, direction2_);
  if (arePerpendicular(direction1_, direction2_)) return *this;
  // A slanted parallelogram: keep its axis box instead.
  Box2dExtents box(first_, second_);
  extendBy(box, direction1_);
  extendBy(box, direction2_);
  first_ = box.minPoint;
  second_ = box.maxPoint;
  isBox_ = true;
  return *this;
}

GkGeBoundBlock2dImpl& GkGeBoundBlock2dImpl::translateBy(const GkGeVector2d& v) {
  first_ += v;
  second_ = isBox_ ? second_ + v : first_;
  return *this;
}

GkGeBoundBlock2dImpl& GkGeBoundBlock2dImpl::set(const GkGePoint2d& p1, const GkGePoint2d& p2) {
  isBox_ = true;
  first_ = p1;
  second_ = p2;
  return *this;
}

GkGeBoundBlock2dImpl& GkGeBoundBlock2dImpl::set(const GkGePoint2d& base, const GkGeVector2d& d1,
                                                const GkGeVector2d& d2) {
  isBox_ = false;
  first_ = base;
  second_ = base;
  direction1_ = d1;
  direction2_ = d2;
  return *this;
}

void GkGeBoundBlock2dImpl::getMinMaxPoints(GkGePoint2d& minPoint, GkGePoint2d& maxPoint) const {
  if (isBox_) {
    minPoint = first_;
    maxPoint = second_;
    return;
  }
  Box2dExtents box(first_, first_);
  box.addPoint(first_ + direction1_);
  box.addPoint(first_ + direction2_);
  box.addPoint(first_ + direction1_ + direction2_);
  minPoint = box.minPoint;
  maxPoint = box.maxPoint;
}
