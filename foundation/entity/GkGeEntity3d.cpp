#include "foundation/entity/GkGeEntity3d.h"

#include <KvGe/GkError.h>

namespace {

// A handle holds a copy of an object; a missing copy (an error function that returned) is refused here rather than
// stored, since every member of a handle relies on holding an object.
GkGeEntity3dImpl* checkedCopy(const GkGeEntity3dImpl& impl) {
  GkGeEntity3dImpl* copy = impl.copy();
  if (copy == nullptr) throw GkError(kGeNotImplemented);
  return copy;
}

}  // namespace

GkGeEntity3d::GkGeEntity3d(const GkGeEntity3d& other) : impl_(checkedCopy(*other.impl_)) {}

GkGeEntity3d& GkGeEntity3d::operator=(const GkGeEntity3d& other) {
  if (this != &other) setImpl(checkedCopy(*other.impl_));
  return *this;
}

GkGeEntity3d* GkGeEntity3d::copy() const { return new GkGeEntity3d(*this); }

bool GkGeEntity3d::isEqualTo(const GkGeEntity3d& other, const GkGeTol& tol) const {
  if (impl_->type() != other.impl_->type()) return false;
  return impl_->isEqualTo(*other.impl_, tol);
}

GkGeEntity3d& GkGeEntity3d::transformBy(const GkGeMatrix3d& matrix) {
  impl_->transformBy(matrix);
  return *this;
}

GkGeEntity3d& GkGeEntity3d::translateBy(const GkGeVector3d& v) {
  impl_->translateBy(v);
  return *this;
}

GkGeEntity3d& GkGeEntity3d::rotateBy(double angle, const GkGeVector3d& axis, const GkGePoint3d& centre) {
  impl_->rotateBy(angle, axis, centre);
  return *this;
}

GkGeEntity3d& GkGeEntity3d::mirror(const GkGePlane& plane) {
  impl_->mirror(plane);
  return *this;
}

GkGeEntity3d& GkGeEntity3d::scaleBy(double factor, const GkGePoint3d& centre) {
  impl_->scaleBy(factor, centre);
  return *this;
}

bool GkGeEntity3d::isOn(const GkGePoint3d& point, const GkGeTol& tol) const { return impl_->isOn(point, tol); }

void GkGeEntity3d::setImpl(GkGeEntity3dImpl* impl) noexcept {
  if (impl_.get() != impl) impl_.reset(impl);
}

void GkGeEntity3d::reportWrongKind() {
  GkGeContext::gErrorFunc(kGeInvalidInput);
  throw GkError(kGeInvalidInput);
}
