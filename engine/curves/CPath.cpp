/*
 * Fills an owning chain of curves and answers queries by visiting them in index order. Adding a
 * curve leaves the domain and closed flag as they were, and appending a chain refreshes only the
 * end parameter, so Update must run once filling is done.
 */
#include "engine/curves/CPath.h"

#include <utility>

#include "engine/curves/CCurve.h"

namespace {

// Ends of a chain closer than this make it closed.
constexpr double kClosingGap = 1e-6;
// Distance reported when no curve of the chain answers.
constexpr double kNoDistance = 1e30;

}  // namespace

GeoStatus CPath::NearestIntersection(const CCurve& other, int flag, double* p, double* q, double* r, double* s) const {
  // A skipped chain also answers kGeoOk and leaves the outputs untouched, so the status alone does
  // not show that curves were tested.
  if (HasFlag04()) return kGeoOk;
  for (int i = 0; i < Count(); ++i) {
    const CCurve* curve = GetAt(i);
    if (curve == nullptr) continue;
    const GeoStatus status = curve->NearestIntersection(other, flag, p, q, r, s);
    if (status != kGeoOk) return status;
  }
  return kGeoOk;
}

GeoStatus CPath::AddCurve(CCurve* curve, int flag) {
  // The mark is sticky: adding later curves with a nonzero flag does not clear it.
  if (flag == 0) SetFlag(kUnflaggedCurveFlag, true);
  return CGeoObjectArray::Append(curve);
}

CCurve* CPath::GetAt(int index) const { return dynamic_cast<CCurve*>(CGeoObjectArray::GetAt(index)); }

GeoStatus CPath::StartPoint(ZqGePoint3d& point) const {
  const CCurve* first = GetAt(0);
  return first != nullptr ? first->StartPoint(point) : kGeoNoResult;
}

GeoStatus CPath::EndPoint(ZqGePoint3d& point) const {
  // An empty chain asks for index -1, which gives null and so kGeoNoResult.
  const CCurve* last = GetAt(Count() - 1);
  return last != nullptr ? last->EndPoint(point) : kGeoNoResult;
}

GeoStatus CPath::Append(CPath& other) {
  // Appending a chain to itself would empty it below while `at` still held the old count.
  if (&other == this || other.Count() == 0) return kGeoOk;
  const int at = Count();
  std::vector<std::unique_ptr<CGeoObject>> moved = other.TakeAll();
  const GeoStatus status = MakeRoom(at, static_cast<int>(moved.size()));
  if (status != kGeoOk) {
    // Give the curves back untouched.
    for (auto& object : moved) other.CGeoObjectArray::Append(object.release());
    return status;
  }
  // With 3 curves here and 2 moved in, `at` is 3 and slots 3 and 4 are filled.
  for (std::size_t k = 0; k < moved.size(); ++k) items_[static_cast<std::size_t>(at) + k] = std::move(moved[k]);
  if (const CCurve* last = GetAt(Count() - 1)) end_ = last->EndParam();
  return kGeoOk;
}

GeoStatus CPath::Update() {
  if (Count() == 0) {
    Clear();
    return kGeoNoResult;
  }
  const CCurve* first = GetAt(0);
  const CCurve* last = GetAt(Count() - 1);
  if (first != nullptr) start_ = first->StartParam();
  if (last != nullptr) end_ = last->EndParam();
  ZqGePoint3d head;
  ZqGePoint3d tail;
  // Only the outer ends are compared, so gaps between neighbouring curves go unnoticed; a single
  // curve that returns to its start counts as closed.
  const bool closed = first != nullptr && last != nullptr && first->StartPoint(head) == kGeoOk &&
                      last->EndPoint(tail) == kGeoOk && head.distanceTo(tail) < kClosingGap;
  SetFlag(kClosedFlag, closed);
  return Trim();
}

void CPath::NearestPoint(const ZqGePoint3d& q, ZqGePoint3d* point, double* distance, CCurve** curve, double* t,
                         int* index) const {
  double bestDistance = kNoDistance;
  ZqGePoint3d bestPoint(0, 0, 0);
  CCurve* bestCurve = nullptr;
  double bestT = 0.0;
  int bestIndex = -1;
  for (int i = 0; i < Count(); ++i) {
    CCurve* candidate = GetAt(i);
    if (candidate == nullptr) continue;
    ZqGePoint3d foot;
    double footT = 0.0;
    double footDistance = kNoDistance;
    // Every start point is considered: a chain need not be connected, so a later curve's start may be the nearest
    // point of all.
    if (candidate->ClosestPoint(q, foot, footT, footDistance, false) != kGeoOk) continue;
    // Distances 5, 2, 2 select index 1. A candidate at 1e30 or farther never wins, which keeps the
    // "no curve" results intact.
    if (footDistance < bestDistance) {
      bestDistance = footDistance;
      bestPoint = foot;
      bestCurve = candidate;
      bestT = footT;
      bestIndex = i;
    }
  }
  if (point != nullptr) *point = bestPoint;
  if (distance != nullptr) *distance = bestDistance;
  if (curve != nullptr) *curve = bestCurve;
  if (t != nullptr) *t = bestT;
  if (index != nullptr) *index = bestIndex;
}
