#pragma once

// Small engine curves with closed-form geometry, for testing the generic algorithms of the abstract curve.
// Each evaluates only inside its domain (a parameter outside it is refused with kGeoBadInput), so that a
// generic algorithm that strays beyond an end shows up as a failure.

#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include <cmath>
#include <numbers>

#include "engine/core/CTransform.h"
#include "engine/curves/CCurve.h"
#include "engine/curves/CExtents.h"

namespace kvge_test {

/// A test curve that defines only `EvaluateDerivatives`: the point and the tangent are read from it, so that the
/// three evaluations always agree.
class DerivativeCurve : public CCurve {
 public:
  GeoStatus EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const override {
    ZqGeVector3d values[2];
    const GeoStatus status = EvaluateDerivatives(t, 1, values);
    if (status != kGeoOk) return status;
    point = ZqGePoint3d(values[0].x, values[0].y, values[0].z);
    derivative = values[1];
    return kGeoOk;
  }
  GeoStatus Evaluate(double t, ZqGePoint3d& point) const override {
    ZqGeVector3d derivative;
    return EvaluateWithTangent(t, point, derivative);
  }
};

/// The circular arc centre + r (cos t, sin t, 0) over [start, end], counter-clockwise about +Z. With
/// `periodic` it reports the period 2 pi. A primitive curve: it transforms itself by mapping its centre, which
/// is exact for translations (the only transforms the tests give it).
class TestArc : public DerivativeCurve {
 public:
  TestArc(const ZqGePoint3d& centre, double radius, double start, double end, bool periodic = false)
      : centre_(centre), radius_(radius), start_(start), end_(end), periodic_(periodic) {}
  TestArc(const TestArc& other) = default;

  CCurve* Clone() const override { return new TestArc(*this); }
  double StartParam() const override { return start_; }
  double EndParam() const override { return end_; }
  double Period() const override { return periodic_ ? 2.0 * std::numbers::pi : 0.0; }

  GeoStatus EvaluateDerivatives(double t, int count, ZqGeVector3d* values) const override {
    if (!Inside(t)) return kGeoBadInput;
    const double c = std::cos(t), s = std::sin(t);
    // The derivatives of (cos, sin) cycle with period four.
    const double cycle[4][2] = {{c, s}, {-s, c}, {-c, -s}, {s, -c}};
    values[0] = ZqGeVector3d(centre_.x + radius_ * c, centre_.y + radius_ * s, centre_.z);
    for (int k = 1; k <= count; ++k)
      values[k] = ZqGeVector3d(radius_ * cycle[k % 4][0], radius_ * cycle[k % 4][1], 0.0);
    return kGeoOk;
  }
  bool IsPrimitive() const override { return true; }
  GeoStatus AddExtents(bool, bool skipStart, CExtents& extents, const CTransform* transform) const override {
    ZqGePoint3d p;
    if (!skipStart && StartPoint(p) == kGeoOk) extents.Add(p, transform);
    if (EndPoint(p) == kGeoOk) extents.Add(p, transform);
    return kGeoOk;
  }
  GeoStatus TransformBy(const CTransform& transform) override { return transform.TransformPoint(centre_, centre_); }
  GeoStatus SetInterval(double a, double b) override {
    if (!(a < b)) return kGeoBadInput;
    start_ = a;
    end_ = b;
    return kGeoOk;
  }
  GeoStatus TrimEnd(double t) override { return SetInterval(start_, t); }

  const ZqGePoint3d& Centre() const { return centre_; }
  double Radius() const { return radius_; }

 private:
  bool Inside(double t) const { return t >= start_ && t <= end_; }

  ZqGePoint3d centre_;
  double radius_;
  double start_;
  double end_;
  bool periodic_;
};

/// The parabola (t, k t^2, 0) over [start, end]. Its arc length has a closed form (`LengthFromZero`). With
/// `derivativeScale` other than 1 it reports a first derivative scaled by that factor, a deliberately wrong
/// tangent for testing how iterations cope with it.
class TestParabola : public DerivativeCurve {
 public:
  TestParabola(double k, double start, double end, double derivativeScale = 1.0)
      : k_(k), start_(start), end_(end), derivativeScale_(derivativeScale) {}
  TestParabola(const TestParabola& other) = default;

  CCurve* Clone() const override { return new TestParabola(*this); }
  double StartParam() const override { return start_; }
  double EndParam() const override { return end_; }
  double Period() const override { return 0.0; }

  GeoStatus EvaluateDerivatives(double t, int count, ZqGeVector3d* values) const override {
    if (!(t >= start_ && t <= end_)) return kGeoBadInput;
    values[0] = ZqGeVector3d(t, k_ * t * t, 0.0);
    if (count >= 1) values[1] = ZqGeVector3d(derivativeScale_, derivativeScale_ * 2.0 * k_ * t, 0.0);
    if (count >= 2) values[2] = ZqGeVector3d(0.0, 2.0 * k_, 0.0);
    for (int i = 3; i <= count; ++i) values[i] = ZqGeVector3d();
    return kGeoOk;
  }

  /// The arc length from parameter 0 to t (negative for t < 0), in closed form.
  double LengthFromZero(double t) const {
    const double u = 2.0 * k_ * t;
    return 0.5 * t * std::sqrt(1.0 + u * u) + std::asinh(u) / (4.0 * k_);
  }

 private:
  double k_;
  double start_;
  double end_;
  double derivativeScale_;
};

/// The straight curve origin + t direction over [start, end], without a closed-form length: only the generic
/// algorithms measure it.
class TestStraight : public DerivativeCurve {
 public:
  TestStraight(const ZqGePoint3d& origin, const ZqGeVector3d& direction, double start, double end)
      : origin_(origin), direction_(direction), start_(start), end_(end) {}
  TestStraight(const TestStraight& other) = default;

  CCurve* Clone() const override { return new TestStraight(*this); }
  double StartParam() const override { return start_; }
  double EndParam() const override { return end_; }
  double Period() const override { return 0.0; }
  GeoStatus EvaluateDerivatives(double t, int count, ZqGeVector3d* values) const override {
    if (!(t >= start_ && t <= end_)) return kGeoBadInput;
    values[0] = ZqGeVector3d(origin_.x + t * direction_.x, origin_.y + t * direction_.y, origin_.z + t * direction_.z);
    if (count >= 1) values[1] = direction_;
    for (int i = 2; i <= count; ++i) values[i] = ZqGeVector3d();
    return kGeoOk;
  }

 private:
  ZqGePoint3d origin_;
  ZqGeVector3d direction_;
  double start_;
  double end_;
};

}  // namespace kvge_test
