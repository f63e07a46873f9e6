#pragma once

// The library's access to the geometry of an exported polyline. A polyline handle keeps its vertices and bulges in
// a companion engine curve (WqGePolyline2d) beside its holder, whose kernel polyline stays empty; code that sees a
// polyline only as an entity or a curve reaches the geometry here.
//
// A copy of a polyline made through a base class (a ZqGeLinearEnt2d copied from a polyline) carries the polyline's
// id but is not a polyline handle and has no companion: these functions answer "none" for it, and callers then use
// its holder as for any other entity.

#include <KvGe/ZqGeEntity2d.h>
#include <KvGe/ZqGePolyline2d.h>

#include <memory>
#include <optional>

#include "api/polyline/WqGePolyline2d.h"

class WqGePolylineCompanion {
 public:
  /// Gives the polyline handle `target` a copy of `geometry` in place of its companion; false, nothing done, when
  /// `target` is not a polyline handle. The copy is made first: running out of memory changes nothing.
  static bool replace(ZqGeEntity2d& target, const WqGePolyline2d& geometry);

  /// A polyline handle whose companion is `geometry`, taken over as it stands.
  static std::unique_ptr<ZqGePolyline2d> adopt(std::unique_ptr<WqGePolyline2d> geometry);

  /// The companion of `entity` when it is a polyline handle, else null. The entity keeps it.
  static const WqGePolyline2d* of(const ZqGeEntity2d& entity) noexcept;
  static WqGePolyline2d* of(ZqGeEntity2d& entity) noexcept;
};

/// For the entities' comparison: when both are polyline handles, whether their vertices and bulges agree within
/// ZqGeContext::gTol.equalPoint(); none otherwise (compare the holders).
std::optional<bool> comparePolylineCompanions(const ZqGeEntity2d& a, const ZqGeEntity2d& b) noexcept;

/// For the entities' assignment: when both are polyline handles, copies the source's vertices and bulges into the
/// target (dropping its cached box) and answers true; false, nothing done, otherwise. Throws std::bad_alloc when
/// memory runs out, the target then unchanged.
bool assignPolylineCompanion(ZqGeEntity2d& target, const ZqGeEntity2d& source);
