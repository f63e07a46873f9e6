#include "foundation/entity/GkGeEntity2d.h"

#include <KvGe/GkError.h>

namespace {

// A handle holds a copy of an object; a missing copy (an error function that returned) is refused here rather than
// stored, since every member of a handle relies on holding an object.
GkGeEntity2dImpl* checkedCopy(const GkGeEntity2dImpl& impl) {
  GkGeEntity2dImpl* copy = impl.copy();
  if (copy == nullptr) throw GkError(kGeNotImplemented);
  return copy;
}

}  // namespace

GkGeEntity2d::GkGeEntity2d(const GkGeEntity2d& other) : impl_(checkedCopy(*other.impl_)) {}

GkGeEntity2d& GkGeEntity2d::operator=(const GkGeEntity2d& other) {
  if (this != &other) setImpl(checkedCopy(*other.impl_));
  return *this;
}

GkGeEntity2d* GkGeEntity2d::copy() const { return new GkGeEntity2d(*this); }

bool GkGeEntity2d::isEqualTo(const GkGeEntity2d& other, const GkGeTol& tol) const {
  if (impl_->type() != other.impl_->type()) return false;
  return impl_->isEqualTo(*other.impl_, tol);
}

GkGeEntity2d& GkGeEntity2d::transformBy(const GkGeMatrix2d& matrix) {
  impl_->transformBy(matrix);
  return *this;
}

GkGeEntity2d& GkGeEntity2d::translateBy(const GkGeVector2d& v) {
  impl_->translateBy(v);
  return *this;
}

GkGeEntity2d& GkGeEntity2d::rotateBy(double angle, const GkGePoint2d& centre) {
  impl_->rotateBy(angle, centre);
  return *this;
}

GkGeEntity2d& GkGeEntity2d::mirror(const GkGeLine2d& line) {
  impl_->mirror(line);
  return *this;
}

GkGeEntity2d& GkGeEntity2d::scaleBy(double factor, const GkGePoint2d& centre) {
  impl_->scaleBy(factor, centre);
  return *this;
}

bool GkGeEntity2d::isOn(const GkGePoint2d& point, const GkGeTol& tol) const { return impl_->isOn(point, tol); }

void GkGeEntity2d::setImpl(GkGeEntity2dImpl* impl) noexcept {
  if (impl_.get() != impl) impl_.reset(impl);
}

void GkGeEntity2d::reportWrongKind() {
  GkGeContext::gErrorFunc(kGeInvalidInput);
  throw GkError(kGeInvalidInput);
}
