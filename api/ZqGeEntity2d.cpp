/*
 * Gives exported 2D entities value semantics over an owned holder: copying clones the holder,
 * assignment writes into the existing one, and comparison asks the polyline companions before the
 * holders. An entity may have no holder, so each path tests for null first.
 */
#include <KvGe/ZqGeEntity2d.h>

#include <optional>

#include "api/nurbs/ZqGeNurbCurve2dImp.h"
#include "api/polyline/WqGePolylineCompanion.h"

ZqGeEntity2d::ZqGeEntity2d() noexcept = default;

ZqGeEntity2d::ZqGeEntity2d(std::unique_ptr<ZqGeEntity2dImp> imp) noexcept : imp_(std::move(imp)) {}

ZqGeEntity2d::ZqGeEntity2d(const ZqGeEntity2d& other)
    : imp_(other.imp_ ? std::make_unique<ZqGeEntity2dImp>(*other.imp_) : nullptr) {}

ZqGeEntity2d::~ZqGeEntity2d() = default;

ZqGeEntity2d& ZqGeEntity2d::operator=(const ZqGeEntity2d& other) {
  if (this == &other) return *this;
  // Holders with different ids leave the target's kernel object unchanged.
  if (imp_ && other.imp_) *imp_ = *other.imp_;
  // A polyline's geometry lives beside its holder.
  (void)assignPolylineCompanion(*this, other);
  // So does a NURBS curve's fit data.
  (void)assignNurbsFitData(*this, other);
  return *this;
}

bool ZqGeEntity2d::operator==(const ZqGeEntity2d& other) const {
  if (this == &other) return true;
  // An answer from the companions is final; holders are compared only when the optional is empty.
  if (const std::optional<bool> same = comparePolylineCompanions(*this, other)) return *same;
  // Two distinct entities without holders therefore compare unequal.
  return imp_ && other.imp_ && *imp_ == *other.imp_;
}

bool ZqGeEntity2d::operator!=(const ZqGeEntity2d& other) const { return !(*this == other); }

ZqGe::EntityId ZqGeEntity2d::Type() const { return imp_ ? imp_->Type() : ZqGe::kEntity2d; }
