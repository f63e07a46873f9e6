/*
 * Makes the public line handle, which passes its geometry to an implementation object, and manages
 * the three shared axis lines. An ordinary handle is given a newly allocated line object, while
 * the axis handles start out empty and are pointed at static objects by make. The public constants
 * are references to those handles, so they are bound from the beginning but stand for a line only
 * between make and destroy.
 */
#include "curves/3d/GkGeLine3d.h"

#include <optional>

#include "foundation/pool/GkGeStaticImpl.h"

namespace {

// The static objects of the three axes; they belong to no pool. Defined before the handles that hold them, so that
// they outlive the handles even if the library is unloaded without `destroy`.
constinit std::optional<GkGeStaticImpl<GkGeLine3dImpl>> gXAxisImpl;
constinit std::optional<GkGeStaticImpl<GkGeLine3dImpl>> gYAxisImpl;
constinit std::optional<GkGeStaticImpl<GkGeLine3dImpl>> gZAxisImpl;

}  // namespace

constinit GkGeLine3d GkGeLine3dAxes::xAxis_{GkGeLine3d::Unbuilt{}};
constinit GkGeLine3d GkGeLine3dAxes::yAxis_{GkGeLine3d::Unbuilt{}};
constinit GkGeLine3d GkGeLine3dAxes::zAxis_{GkGeLine3d::Unbuilt{}};

const GkGeLine3d& GkGeLine3d::kXAxis = GkGeLine3dAxes::xAxis_;
const GkGeLine3d& GkGeLine3d::kYAxis = GkGeLine3dAxes::yAxis_;
const GkGeLine3d& GkGeLine3d::kZAxis = GkGeLine3dAxes::zAxis_;

void GkGeLine3dAxes::make() {
  // The three objects are built and reset together, so the first one answers for the set.
  if (gXAxisImpl.has_value()) return;
  const GkGeLine3dImpl xPrototype(GkGePoint3d::kOrigin, GkGeVector3d::kXAxis);
  const GkGeLine3dImpl yPrototype(GkGePoint3d::kOrigin, GkGeVector3d::kYAxis);
  const GkGeLine3dImpl zPrototype(GkGePoint3d::kOrigin, GkGeVector3d::kZAxis);
  gXAxisImpl.emplace(xPrototype);
  gYAxisImpl.emplace(yPrototype);
  gZAxisImpl.emplace(zPrototype);
  xAxis_.setImpl(&*gXAxisImpl);
  yAxis_.setImpl(&*gYAxisImpl);
  zAxis_.setImpl(&*gZAxisImpl);
}

void GkGeLine3dAxes::destroy() noexcept {
  // The handles let go first, so that none of them points at an object already destroyed by the
  // resets below.
  zAxis_.setImpl(nullptr);
  yAxis_.setImpl(nullptr);
  xAxis_.setImpl(nullptr);
  gZAxisImpl.reset();
  gYAxisImpl.reset();
  gXAxisImpl.reset();
}

GkGeLine3d::GkGeLine3d() : GkGeLinearEnt3d(new GkGeLine3dImpl) {}

GkGeLine3d::GkGeLine3d(const GkGePoint3d& point, const GkGeVector3d& direction)
    : GkGeLinearEnt3d(new GkGeLine3dImpl(point, direction)) {}

GkGeLine3d::GkGeLine3d(const GkGePoint3d& p1, const GkGePoint3d& p2) : GkGeLinearEnt3d(new GkGeLine3dImpl(p1, p2)) {}

GkGeLine3d& GkGeLine3d::operator=(const GkGeLine3d& other) {
  // Two plain lines copy values into the object already held, which stays the same object.
  if (type() == ZqGe::kLine3d && other.type() == ZqGe::kLine3d)
    lineImpl() = other.lineImpl();
  else
    GkGeEntity3d::operator=(other);
  return *this;
}

GkGeLine3d& GkGeLine3d::set(const GkGePoint3d& point, const GkGeVector3d& direction) {
  lineImpl().set(point, direction);
  return *this;
}

GkGeLine3d& GkGeLine3d::set(const GkGePoint3d& p1, const GkGePoint3d& p2) {
  lineImpl().set(p1, p2);
  return *this;
}
