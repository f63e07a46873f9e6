#pragma once

#include <KvGe/ZqGeVector3d.h>

#include "engine/core/GeoStatus.h"

class CCurve;
class CRealArray;

/// Two engine curves and the questions that involve both: their intersections, their intersections seen along a
/// direction, and the trim parameters of a corner fillet. This class answers them numerically for any two curves;
/// the subclasses replace the parts that have a closed form for their kinds.
///
/// A pair never owns its curves; they must outlive it. When the factory exchanged the caller's curves (`IsSwapped`),
/// every operation that writes results exchanges them back, so the caller's first array always holds parameters on
/// the caller's first curve. Pairs are short-lived: built for one question and dropped.
class CCurvePair {
 public:
  /// `swapped` is 1 when `curve1` is the caller's second curve.
  CCurvePair(const CCurve& curve1, const CCurve& curve2, int swapped)
      : curve1_(&curve1), curve2_(&curve2), swapped_(swapped) {}
  virtual ~CCurvePair() = default;
  CCurvePair(const CCurvePair&) = delete;
  CCurvePair& operator=(const CCurvePair&) = delete;

  /// Trim parameters of a fillet of radius `radius` at the corner where the caller's first curve ends and its second
  /// curve starts. `a` and `b` (in (1e-6, 1]) are the largest fractions of each curve's domain that the fillet may
  /// take back. On success t1 is on the caller's first curve, t2 on its second, and `radius` holds the radius actually
  /// used (smaller than asked when a line is too short). -1 for fractions out of range; 14 when no fillet was found.
  virtual GeoStatus Fillet(double a, double b, double& radius, double& t1, double& t2);

  /// All intersections within `tolerance` (a distance); both arrays are emptied first and entries at one index form
  /// one intersection. The numerical form starts the two-curve solver from every pair of the curves' seed parameters
  /// and refuses more than 8000 pairs with -1.
  virtual GeoStatus Intersect(CRealArray& params1, CRealArray& params2, double tolerance);

  /// Intersections seen along `direction`: both curves are projected onto the plane through the origin normal to it,
  /// the images are intersected, and each crossing is lifted back onto both curves along the direction. -1 when a
  /// curve cannot be projected or a lift fails.
  virtual GeoStatus ApparentIntersect(const ZqGeVector3d& direction, CRealArray& params1, CRealArray& params2,
                                      double tolerance);

  /// Runs the two-curve solver from (a, b) in the pair's own order. 0 only for a proper crossing: the solver ended
  /// without a degenerate contact, the points lie within `tolerance`, and both parameters (wrapped and snapped into
  /// their domains) are inside. t1 and t2 are written for every proper contact within the tolerance, also when a
  /// parameter lies outside its domain (then the answer is 14); otherwise they are left alone.
  GeoStatus RefineNear(double a, double b, double& t1, double& t2, double tolerance);

  const CCurve& Curve1() const { return *curve1_; }
  const CCurve& Curve2() const { return *curve2_; }
  int IsSwapped() const { return swapped_; }
  /// The caller's first and second curves (the stored ones, exchanged back when swapped).
  const CCurve& CallerFirst() const { return swapped_ ? *curve2_ : *curve1_; }
  const CCurve& CallerSecond() const { return swapped_ ? *curve1_ : *curve2_; }

 protected:
  /// The numerical intersection of `curve1` and `curve2`, recorded with the given swap flag. Shared by the subclasses
  /// that fall back on it for another pair of curves than their own (copies moved into a convenient frame).
  static GeoStatus IntersectNumerically(const CCurve& curve1, const CCurve& curve2, int swapped, CRealArray& params1,
                                        CRealArray& params2, double tolerance);

 private:
  const CCurve* curve1_;
  const CCurve* curve2_;
  int swapped_;
};
