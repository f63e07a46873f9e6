/*
 * Stores 3D points in a vector whose size is kept equal to capacity_, with only the first count_
 * slots in use, so loops and moves stop at count_ and not at the vector's end. InsertAt and Add go
 * through InsertSpace, which opens the places and has Reserve add slots when they run out.
 * RemoveRange lowers count_ but keeps the slots for later insertions, while Clear and Trim give
 * them up. The planarity test and the projection leave the points unchanged.
 */
#include "engine/spline/CPointArray.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Geo3d.h"
#include "engine/curves/CPlane.h"
#include "engine/spline/CControlPoints.h"

namespace {

// Below this length the cross product of the first two steps gives no plane normal, and a step component along the
// normal this small (in the cosine) still counts as lying in the plane.
constexpr double kPlanarity = 1e-6;

// The coordinate planes by the kind a plane reports for itself.
enum PlaneKind { kXYPlane = 0, kYZPlane = 1, kZXPlane = 2 };

}  // namespace

CPointArray::CPointArray(int n, GeoStatus& status) {
  status = kGeoOk;
  if (n <= 0) return;
  points_.assign(static_cast<std::size_t>(n), ZqGePoint3d());
  count_ = n;
  capacity_ = n;
}

CPointArray::CPointArray(const CPointArray& other)
    : CGeoArray(other), points_(other.points_.begin(), other.points_.begin() + other.count_) {
  // Spare slots are not copied, so the capacity must drop to the count to match the new vector's
  // size.
  capacity_ = count_;
}

CPointArray& CPointArray::operator=(const CPointArray& other) {
  if (this != &other) {
    points_.assign(other.points_.begin(), other.points_.begin() + other.count_);
    count_ = other.count_;
    capacity_ = count_;
  }
  return *this;
}

GeoStatus CPointArray::Trim() {
  points_.resize(static_cast<std::size_t>(count_));
  points_.shrink_to_fit();
  capacity_ = count_;
  return kGeoOk;
}

void CPointArray::Reserve(int capacity) {
  points_.resize(static_cast<std::size_t>(capacity));
  capacity_ = capacity;
}

GeoStatus CPointArray::InsertSpace(int index, int n) {
  if (index < 0 || n < 0) return kGeoBadInput;
  // An index past the count stretches the array to reach it: with 3 points, index 5 and n = 1,
  // need is 6.
  const int need = n + std::max(index, count_);
  if (capacity_ < need) Reserve(capacity_ + std::max(growStep_, need - capacity_));
  // Taken only after Reserve, because resizing the vector can invalidate iterators.
  const auto at = points_.begin() + index;
  if (index < count_) {
    // Source and target can overlap, so the move runs from the last point down.
    std::move_backward(at, points_.begin() + count_, points_.begin() + count_ + n);
    std::fill(at, at + n, ZqGePoint3d());
  }
  count_ = need;
  return kGeoOk;
}

GeoStatus CPointArray::InsertAt(const ZqGePoint3d& point, int index) {
  const GeoStatus status = InsertSpace(index, 1);
  if (status == kGeoOk) points_[static_cast<std::size_t>(index)] = point;
  return status;
}

GeoStatus CPointArray::Add(const ZqGePoint3d& point) { return InsertAt(point, count_); }

void CPointArray::RemoveRange(int index, int n) {
  if (n <= 0 || count_ == 0) return;
  if (n >= count_) {
    count_ = 0;
    return;
  }
  // With 5 points, index 3 and n = 4, first is 3, tail 2 and head 2: points 3 and 4 go, then 0 and
  // 1, leaving old point 2.
  const int first = static_cast<int>(Wrap(index));
  const int tail = std::min(n, count_ - first);  // removed from the wrapped index to the end
  const int head = n - tail;                     // the rest, removed from the start
  auto begin = points_.begin();
  std::move(begin + first + tail, begin + count_, begin + first);
  count_ -= tail;
  if (head > 0) {
    std::move(begin + head, begin + count_, begin);
    count_ -= head;
  }
}

void CPointArray::Rotate(int n) {
  if (count_ < 2) return;
  n %= count_;
  // The remainder keeps the sign of n; for 5 points, -1 becomes 4, which brings the last point to
  // the front.
  if (n < 0) n += count_;
  std::rotate(points_.begin(), points_.begin() + n, points_.begin() + count_);
}

void CPointArray::Reverse() { std::reverse(points_.begin(), points_.begin() + count_); }

void CPointArray::Clear() {
  points_.clear();
  count_ = 0;
  capacity_ = 0;
}

bool CPointArray::IsPlanar() const {
  if (count_ < 3) return true;
  ZqGeVector3d normal = Cross3(Sub3(GetAt(1), GetAt(0)), Sub3(GetAt(2), GetAt(0)));
  if (std::sqrt(Dot3(normal, normal)) < kPlanarity) return true;
  Normalize3(normal);
  for (int i = 2; i + 1 < count_; ++i) {
    ZqGeVector3d step = Sub3(GetAt(i + 1), GetAt(i));
    // A step without a usable direction, such as one between coincident points, cannot be tested
    // and is passed over.
    if (Normalize3(step) != kGeoOk) continue;
    if (std::abs(Dot3(step, normal)) > kPlanarity) return false;
  }
  return true;
}

CControlPoints* CPointArray::ProjectToPlane(const CPlane& plane, const ZqGeVector3d* direction, bool keepWorld) const {
  GeoStatus status = kGeoOk;
  auto result = std::make_unique<CControlPoints>(count_, status);
  if (status != kGeoOk) return nullptr;
  // A given direction forces the general case, since the coordinate-plane shortcuts drop a
  // coordinate and so project only at right angles.
  const int kind = direction ? -1 : plane.StandardPlane();
  for (int i = 0; i < count_; ++i) {
    const ZqGePoint3d& p = points_[static_cast<std::size_t>(i)];
    ZqGePoint3d& q = result->At(i);
    switch (kind) {
      case kXYPlane:
        q = ZqGePoint3d(p.x, p.y, 0.0);
        break;
      case kYZPlane:
        q = keepWorld ? ZqGePoint3d(0.0, p.y, p.z) : ZqGePoint3d(p.y, p.z, 0.0);
        break;
      case kZXPlane:
        q = keepWorld ? ZqGePoint3d(p.x, 0.0, p.z) : ZqGePoint3d(p.z, p.x, 0.0);
        break;
      default: {
        const ZqGeVector3d along = direction ? *direction : Negate3(plane.Normal());
        if (plane.ProjectAlong(p, along, q, direction && !keepWorld ? 1 : 0) != kGeoOk) return nullptr;
        break;
      }
    }
  }
  // Ownership passes to the caller only here; on an earlier failure the unique_ptr frees the
  // partly filled result.
  return result.release();
}

void CPointArray::Write(std::byte*& cursor) const {
  WriteInt32(count_, cursor);
  for (int i = 0; i < count_; ++i) WritePoint3(points_[static_cast<std::size_t>(i)], cursor);
}
