/*
 * Creates line handles over pooled line objects and forwards each change to the object held. The
 * two axis handles differ: they start out holding nothing, and `make` must run before their
 * geometry is read. After `destroy` they hold nothing again, until the next `make`.
 */
#include "curves/2d/GkGeLine2d.h"

#include <optional>

#include "foundation/pool/GkGeStaticImpl.h"

namespace {

// The static objects of the two axes; they belong to no pool. Defined before the handles that hold them, so that
// they outlive the handles even if the library is unloaded without `destroy`.
constinit std::optional<GkGeStaticImpl<GkGeLine2dImpl>> gXAxisImpl;
constinit std::optional<GkGeStaticImpl<GkGeLine2dImpl>> gYAxisImpl;

}  // namespace

constinit GkGeLine2d GkGeLine2dAxes::xAxis_{GkGeLine2d::Unbuilt{}};
constinit GkGeLine2d GkGeLine2dAxes::yAxis_{GkGeLine2d::Unbuilt{}};

// The references are bound to the handles, not to the objects, so they stay valid through
// `destroy` and a later `make`.
const GkGeLine2d& GkGeLine2d::kXAxis = GkGeLine2dAxes::xAxis_;
const GkGeLine2d& GkGeLine2d::kYAxis = GkGeLine2dAxes::yAxis_;

void GkGeLine2dAxes::make() {
  // One test covers both axes, as they are built and taken down together.
  if (gXAxisImpl.has_value()) return;
  const GkGeLine2dImpl xPrototype(GkGePoint2d::kOrigin, GkGeVector2d::kXAxis);
  const GkGeLine2dImpl yPrototype(GkGePoint2d::kOrigin, GkGeVector2d::kYAxis);
  gXAxisImpl.emplace(xPrototype);
  gYAxisImpl.emplace(yPrototype);
  xAxis_.setImpl(&*gXAxisImpl);
  yAxis_.setImpl(&*gYAxisImpl);
}

void GkGeLine2dAxes::destroy() noexcept {
  // The handles let go first; the other way round they would point at destroyed objects.
  yAxis_.setImpl(nullptr);
  xAxis_.setImpl(nullptr);
  gYAxisImpl.reset();
  gXAxisImpl.reset();
}

GkGeLine2d::GkGeLine2d() : GkGeLinearEnt2d(new GkGeLine2dImpl) {}

GkGeLine2d::GkGeLine2d(const GkGePoint2d& point, const GkGeVector2d& direction)
    : GkGeLinearEnt2d(new GkGeLine2dImpl(point, direction)) {}

GkGeLine2d::GkGeLine2d(const GkGePoint2d& p1, const GkGePoint2d& p2)
    : GkGeLinearEnt2d(new GkGeLine2dImpl(p1, p2 - p1)) {}

GkGeLine2d& GkGeLine2d::operator=(const GkGeLine2d& other) {
  // Only values are copied here, so a line assigned from an axis does not come to share its static
  // object.
  if (type() == ZqGe::kLine2d && other.type() == ZqGe::kLine2d)
    lineImpl() = other.lineImpl();
  else
    GkGeEntity2d::operator=(other);
  return *this;
}

GkGeLine2d& GkGeLine2d::set(const GkGePoint2d& point, const GkGeVector2d& direction) {
  lineImpl().set(point, direction);
  return *this;
}

GkGeLine2d& GkGeLine2d::set(const GkGePoint2d& p1, const GkGePoint2d& p2) {
  lineImpl().set(p1, p2 - p1);
  return *this;
}
