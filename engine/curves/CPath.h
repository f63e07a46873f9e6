#pragma once

#include <KvGe/ZqGePoint3d.h>

#include "engine/core/CGeoObjectArray.h"
#include "engine/core/GeoStatus.h"

class CCurve;

/// An owning chain of engine curves with a parameter domain and flag bits. The chain is filled by `AddCurve` (or by
/// `Append` of another chain); `Update` then sets its domain, its closed flag and its capacity. Clearing or destroying
/// the chain deletes its curves.
class CPath : public CGeoObjectArray {
 public:
  /// Set by `Update` when the chain's ends meet, or by a caller.
  static constexpr unsigned char kClosedFlag = 0x10;
  /// Set when a curve was added with a zero flag argument.
  static constexpr unsigned char kUnflaggedCurveFlag = 0x20;
  /// Caller-defined marks read by the flag queries; the library never sets them.
  static constexpr unsigned char kFlag01 = 0x01;
  static constexpr unsigned char kFlag02 = 0x02;
  static constexpr unsigned char kSkipIntersectionFlag = 0x04;
  static constexpr unsigned char kFlag08 = 0x08;

  /// An empty chain over the domain [0, 0] with no flags.
  CPath() = default;
  /// An empty chain with room for `capacity` curves.
  explicit CPath(int capacity) : CGeoObjectArray(capacity) {}
  ~CPath() override = default;

  virtual bool LacksFlag01() const { return (flags_ & kFlag01) == 0; }
  virtual bool LacksFlag02() const { return (flags_ & kFlag02) == 0; }
  virtual bool HasFlag04() const { return (flags_ & kSkipIntersectionFlag) != 0; }
  virtual bool LacksFlag08() const { return (flags_ & kFlag08) == 0; }
  virtual bool HasUnflaggedCurve() const { return (flags_ & kUnflaggedCurveFlag) != 0; }
  /// Unless flag 0x04 is set, runs `CCurve::NearestIntersection` with these arguments on every curve of the chain in
  /// order, so the bounds gather the crossings of `other` with the whole chain. The first failing status is returned.
  virtual GeoStatus NearestIntersection(const CCurve& other, int flag, double* p, double* q, double* r,
                                        double* s) const;

  /// Sets (`on`) or clears the given bits.
  void SetFlag(unsigned char bits, bool on) { flags_ = on ? (flags_ | bits) : (flags_ & ~bits); }
  unsigned char Flags() const { return flags_; }
  bool IsClosed() const { return (flags_ & kClosedFlag) != 0; }
  /// The chain's domain as of the last `Update` (0 and 0 before).
  double StartParam() const { return start_; }
  double EndParam() const { return end_; }

  /// Appends `curve`, which the chain then owns; a zero `flag` sets flag 0x20. 0.
  GeoStatus AddCurve(CCurve* curve, int flag);
  /// The curve at `index`, or null outside [0, count) (or for an entry that is not a curve).
  CCurve* GetAt(int index) const;
  /// The first curve's start point; 14 for an empty chain.
  GeoStatus StartPoint(ZqGePoint3d& point) const;
  /// The last curve's end point; 14 for an empty chain.
  GeoStatus EndPoint(ZqGePoint3d& point) const;
  /// Moves every curve of `other` to the end of this chain, which then owns them, and empties `other` (its curves are
  /// not deleted). The end parameter becomes the last curve's end; the start parameter and the flags stay. 0.
  GeoStatus Append(CPath& other);
  using CGeoObjectArray::Append;
  /// Sets the domain from the first and last curves, sets the closed flag when the chain's ends lie closer than 1e-6
  /// (clears it otherwise) and trims the storage. An empty chain is cleared and gives 14.
  GeoStatus Update();
  /// The curve of the chain nearest to `q` (by `CCurve::ClosestPoint`, end points included); ties keep the earlier
  /// curve, so a shared vertex belongs to the curve that ends there. Every output is optional. When no curve answers:
  /// distance 1e30, point (0, 0, 0), curve null, t 0, index -1.
  void NearestPoint(const ZqGePoint3d& q, ZqGePoint3d* point, double* distance, CCurve** curve, double* t,
                    int* index) const;

 private:
  unsigned char flags_ = 0;
  double start_ = 0.0;
  double end_ = 0.0;
};
