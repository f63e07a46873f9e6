// The exported 3D entities and their holder.

#include <KvGe/ZqGeEntity3d.h>
#include <KvGe/ZqGePlanarEnt.h>
#include <KvGe/ZqGePlane.h>
#include <KvGe/ZqGeSurface.h>

#include "api/WqGePlaneConstants.h"
#include "api/ZqGeEntity3dImp.h"
#include "curves/3d/GkGeLine3d.h"

using StandardPlane = ZqGeEntity3dImp::StandardPlane;

ZqGeEntity3dImp::ZqGeEntity3dImp() : plane_(std::make_unique<GkGePlane>()) { standardPlane_ = StandardPlane::kNone; }

ZqGeEntity3dImp::ZqGeEntity3dImp(const ZqGeEntity3dImp& other) : id_(other.id_) {
  if (id_ != ZqGe::kPlane) return;
  plane_ = std::make_unique<GkGePlane>();
  standardPlane_ = other.standardPlane_;
  if (other.plane_) *plane_ = *other.plane_;
}

ZqGeEntity3dImp::~ZqGeEntity3dImp() = default;

ZqGeEntity3d::ZqGeEntity3d(ZqGeEntity3dImp* imp) noexcept : imp_(imp) {}

void ZqGeEntity3d::ImpRelease::operator()(ZqGeEntity3dImp* imp) const noexcept { delete imp; }

ZqGeEntity3d::ZqGeEntity3d(const ZqGeEntity3d& other) : imp_(other.imp_ ? new ZqGeEntity3dImp(*other.imp_) : nullptr) {}

ZqGeEntity3d::~ZqGeEntity3d() = default;

void ZqGeEntity3d::setImp(ZqGeEntity3dImp* imp) noexcept { imp_.reset(imp); }

ZqGeEntity3d& ZqGeEntity3d::operator=(const ZqGeEntity3d& other) {
  if (this == &other || !imp_ || !other.imp_ || imp_ == other.imp_ || imp_->Type() != other.imp_->Type()) return *this;
  imp_->setStandardPlane(other.imp_->standardPlane());
  if (imp_->plane() != nullptr && other.imp_->plane() != nullptr) *imp_->plane() = *other.imp_->plane();
  return *this;
}

bool ZqGeEntity3d::operator==(const ZqGeEntity3d& other) const {
  if (imp_ && imp_ == other.imp_) return true;
  if (!imp_ || !other.imp_ || imp_->Type() != other.imp_->Type() || imp_->Type() != ZqGe::kPlane) return false;
  const GkGePlane* plane = imp_->plane();
  const GkGePlane* otherPlane = other.imp_->plane();
  if (plane == nullptr || otherPlane == nullptr) return false;
  const StandardPlane mark = imp_->standardPlane();
  const StandardPlane otherMark = other.imp_->standardPlane();
  if (mark != StandardPlane::kNone && otherMark != StandardPlane::kNone) return mark == otherMark;
  return *plane == *otherPlane;
}

bool ZqGeEntity3d::operator!=(const ZqGeEntity3d& other) const { return !(*this == other); }

ZqGe::EntityId ZqGeEntity3d::Type() const { return imp_ ? imp_->Type() : ZqGe::kEntity3d; }

ZqGeSurface::ZqGeSurface(ZqGeEntity3dImp* imp) noexcept : ZqGeEntity3d(imp) {}

ZqGeSurface::~ZqGeSurface() = default;

ZqGePlanarEnt::ZqGePlanarEnt(ZqGeEntity3dImp* imp) noexcept : ZqGeSurface(imp) {}

ZqGePlanarEnt::~ZqGePlanarEnt() = default;

ZqGePlane::ZqGePlane() : ZqGePlanarEnt(std::make_unique<ZqGeEntity3dImp>().release()) {}

ZqGePlane::ZqGePlane(const ZqGePlane& other) = default;

ZqGePlane::~ZqGePlane() = default;

void ZqGePlane::Init(int which) {
  static const GkGePlane* const kCoordinatePlanes[] = {&GkGePlane::kXYPlane, &GkGePlane::kYZPlane,
                                                       &GkGePlane::kZXPlane};
  static constexpr StandardPlane kMarks[] = {StandardPlane::kXY, StandardPlane::kYZ, StandardPlane::kZX};
  if (which < 0 || which > 2 || imp() == nullptr || imp()->plane() == nullptr) return;
  *imp()->plane() = *kCoordinatePlanes[which];
  imp()->setStandardPlane(kMarks[which]);
}

// The exported coordinate planes: empty until the library's start-up gives them their holders.

constinit ZqGePlane WqGePlaneConstants::xyPlane_{ZqGePlane::Unbuilt{}};
constinit ZqGePlane WqGePlaneConstants::yzPlane_{ZqGePlane::Unbuilt{}};
constinit ZqGePlane WqGePlaneConstants::zxPlane_{ZqGePlane::Unbuilt{}};

const ZqGePlane& ZqGePlane::kXYPlane = WqGePlaneConstants::xyPlane_;
const ZqGePlane& ZqGePlane::kYZPlane = WqGePlaneConstants::yzPlane_;
const ZqGePlane& ZqGePlane::kZXPlane = WqGePlaneConstants::zxPlane_;

void WqGePlaneConstants::make() {
  GkGePlaneConstants::make();
  GkGeLine3dAxes::make();
  if (xyPlane_.imp() != nullptr) return;
  // Each exported plane is set to its own coordinate plane, so that the points and vectors converted on it and
  // the reflections in it use that plane.
  ZqGePlane* const planes[] = {&xyPlane_, &yzPlane_, &zxPlane_};
  for (int which = 0; which < 3; ++which) {
    planes[which]->setImp(std::make_unique<ZqGeEntity3dImp>().release());
    planes[which]->Init(which);
  }
}

void WqGePlaneConstants::destroy() noexcept {
  // The exported planes are left to their own destructors: they run at exit in an order this file does not control,
  // possibly before this. Each holds an ordinary plane of the pool, not a kernel constant, and a plane released
  // after the pool's exit routine goes straight back to the heap.
  GkGeLine3dAxes::destroy();
  GkGePlaneConstants::destroy();
}
