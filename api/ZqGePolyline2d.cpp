/*
 * Keeps the geometry of a 2D polyline in a companion object that each ZqGePolyline2d owns, while
 * the base entity's holder is built from the type tag alone. Copying duplicates the companion, so
 * changing one polyline leaves the other as it was. Comparison, data access, splitting, offsetting
 * and transforming forward to the companion and dereference it unchecked, so it must not be null.
 * The functions at the end reach the companion from a plain ZqGeEntity2d by dynamic_cast, and
 * report an entity of another class through their result.
 */
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGeEntity2dImp.h>
#include <KvGe/ZqGePolyline2d.h>

#include <memory>

#include "api/polyline/WqGePolyline2d.h"
#include "api/polyline/WqGePolylineCompanion.h"

namespace {

std::unique_ptr<ZqGeEntity2dImp> polylineHolder() { return std::make_unique<ZqGeEntity2dImp>(ZqGe::kPolyline2d); }

}  // namespace

ZqGePolyline2d::ZqGePolyline2d() : ZqGeLinearEnt2d(polylineHolder()), companion_(std::make_unique<WqGePolyline2d>()) {}

ZqGePolyline2d::ZqGePolyline2d(const ZqArray<ZqGePoint2d>& vertices)
    : ZqGeLinearEnt2d(polylineHolder()), companion_(std::make_unique<WqGePolyline2d>(vertices, ZqArray<double>())) {}

// The bulges come first here but second in the companion's constructor.
ZqGePolyline2d::ZqGePolyline2d(const ZqGeKnotVector& bulges, const ZqArray<ZqGePoint2d>& vertices)
    : ZqGeLinearEnt2d(polylineHolder()), companion_(std::make_unique<WqGePolyline2d>(vertices, bulges.knots())) {}

ZqGePolyline2d::ZqGePolyline2d(const ZqGePolyline2d& other)
    : ZqGeLinearEnt2d(other), companion_(std::make_unique<WqGePolyline2d>(*other.companion_)) {}

ZqGePolyline2d::~ZqGePolyline2d() = default;

ZqGePolyline2d& ZqGePolyline2d::operator=(const ZqGePolyline2d& other) {
  if (this == &other) return *this;
  // The copy is made first, so that running out of memory leaves this polyline as it was.
  auto copy = std::make_unique<WqGePolyline2d>(*other.companion_);
  // The companion is swapped in after the holder is assigned; moving the pointer cannot throw, so
  // nothing can fail once the old companion is released.
  holder() = other.holder();
  companion_ = std::move(copy);
  return *this;
}

bool ZqGePolyline2d::operator==(const ZqGePolyline2d& other) const {
  // The tolerance is read from the global gTol at each call, so changing it can change the answer
  // for the same two polylines.
  return this == &other || companion_->isEqualTo(*other.companion_, ZqGeContext::gTol.equalPoint());
}

bool ZqGePolyline2d::GetData(ZqArray<ZqGePoint2d>& vertices, ZqArray<double>& bulges) const {
  vertices = companion_->vertices();
  bulges = companion_->bulges();
  return true;
}

bool ZqGePolyline2d::GetSplitCurves(const ZqArray<double>& params, std::vector<ZqGePolyline2d*>& out) const {
  return companion_->splitCurves(params, out);
}

bool ZqGePolyline2d::GetOffsetCurves(double distance, ZqGePoint3d sidePoint, std::vector<ZqGePolyline2d*>& out,
                                     bool flip) {
  return companion_->offsetCurves(distance, sidePoint, out, flip);
}

ZqGeLinearEnt2d& ZqGePolyline2d::transformBy(const ZqGeMatrix2d& matrix) {
  // Only the companion is transformed; the holder has no part in it.
  companion_->transformBy(matrix);
  return *this;
}

bool ZqGePolyline2d::intersectWith(const ZqGeLinearEnt2d& /*other*/, ZqGePoint2d& /*point*/,
                                   const ZqGeTol& /*tol*/) const {
  return false;
}

bool ZqGePolyline2d::isParallelTo(const ZqGeLinearEnt2d& /*other*/, const ZqGeTol& /*tol*/) const { return false; }

// ---- The library's access -------------------------------------------------------------------------------------

const WqGePolyline2d* WqGePolylineCompanion::of(const ZqGeEntity2d& entity) noexcept {
  const auto* polyline = dynamic_cast<const ZqGePolyline2d*>(&entity);
  return polyline != nullptr ? polyline->companion_.get() : nullptr;
}

WqGePolyline2d* WqGePolylineCompanion::of(ZqGeEntity2d& entity) noexcept {
  auto* polyline = dynamic_cast<ZqGePolyline2d*>(&entity);
  return polyline != nullptr ? polyline->companion_.get() : nullptr;
}

// An empty result means that at least one entity is no polyline with a companion, which callers
// must keep apart from false, the answer for two polylines that differ.
std::optional<bool> comparePolylineCompanions(const ZqGeEntity2d& a, const ZqGeEntity2d& b) noexcept {
  const WqGePolyline2d* first = WqGePolylineCompanion::of(a);
  const WqGePolyline2d* second = WqGePolylineCompanion::of(b);
  if (first == nullptr || second == nullptr) return std::nullopt;
  return first == second || first->isEqualTo(*second, ZqGeContext::gTol.equalPoint());
}

bool WqGePolylineCompanion::replace(ZqGeEntity2d& target, const WqGePolyline2d& geometry) {
  auto* polyline = dynamic_cast<ZqGePolyline2d*>(&target);
  if (polyline == nullptr) return false;
  // Passing the target's own companion changes nothing and spares a copy. Otherwise the new
  // companion is complete before the old one is freed.
  if (polyline->companion_.get() != &geometry) polyline->companion_ = std::make_unique<WqGePolyline2d>(geometry);
  return true;
}

std::unique_ptr<ZqGePolyline2d> WqGePolylineCompanion::adopt(std::unique_ptr<WqGePolyline2d> geometry) {
  auto polyline = std::make_unique<ZqGePolyline2d>();
  // The empty companion made by the default constructor is freed here and `geometry` takes its
  // place, without a copy; it must not be null.
  polyline->companion_ = std::move(geometry);
  return polyline;
}

bool assignPolylineCompanion(ZqGeEntity2d& target, const ZqGeEntity2d& source) {
  const WqGePolyline2d* from = WqGePolylineCompanion::of(source);
  return from != nullptr && WqGePolylineCompanion::replace(target, *from);
}
