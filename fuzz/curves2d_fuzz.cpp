// Analytic 2D curves from arbitrary numbers: segments, lines, rays, circular and elliptical arcs, their queries and
// their intersections. A kernel error (GkError) is a sound answer to bad input; a crash, a leak, or a success that
// comes with a value that is not finite is not.

#include <KvGe/KvGe.h>

#include <memory>

#include "CurveQueries2d.h"

namespace {

std::unique_ptr<ZqGeCurve2d> makeCurve(FuzzInput& in) {
  switch (in.byte() % 8) {
    case 0: {
      const ZqGePoint2d start = point(in);
      return std::make_unique<ZqGeLineSeg2d>(start, point(in));
    }
    case 1: {
      const ZqGePoint2d through = point(in);
      return std::make_unique<ZqGeLine2d>(through, point(in));
    }
    case 2: {
      const ZqGePoint2d start = point(in);
      return std::make_unique<ZqGeRay2d>(start, point(in));
    }
    case 3: {
      const ZqGePoint2d centre = point(in);
      return std::make_unique<ZqGeCircArc2d>(centre, in.number());
    }
    case 4: {
      const ZqGePoint2d centre = point(in);
      const double radius = in.number();
      const double start = in.number();
      const double end = in.number();
      const ZqGeVector2d reference = vector(in);
      return std::make_unique<ZqGeCircArc2d>(centre, radius, start, end, reference, in.byte() % 2 == 1);
    }
    case 5: {
      const ZqGePoint2d first = point(in);
      const ZqGePoint2d second = point(in);
      return std::make_unique<ZqGeCircArc2d>(first, second, point(in));
    }
    case 6: {
      const ZqGePoint2d start = point(in);
      const ZqGePoint2d end = point(in);
      const double bulge = in.number();
      return std::make_unique<ZqGeCircArc2d>(start, end, bulge, in.byte() % 2 == 1);
    }
    default: {
      const ZqGePoint2d centre = point(in);
      const ZqGeVector2d major = vector(in);
      const ZqGeVector2d minor = vector(in);
      const double majorRadius = in.number();
      const double minorRadius = in.number();
      const double start = in.number();
      const double end = in.number();
      return std::make_unique<ZqGeEllipArc2d>(centre, major, minor, majorRadius, minorRadius, start, end);
    }
  }
}

void query(const ZqGeCurve2d& curve, FuzzInput& in) {
  queryCurve2d(curve, in);
  ZqGePoint2d end;
  if (curve.hasStartPoint(end)) FUZZ_CHECK(isFinitePoint(end));
  if (curve.hasEndPoint(end)) FUZZ_CHECK(isFinitePoint(end));
  ZqGeInterval interval;
  curve.getInterval(interval);
  ZqGePoint2d low, high;
  curve.orthoBoundBlock().getMinMaxPoints(low, high);
}

void intersect(const ZqGeCurve2d& a, const ZqGeCurve2d& b) {
  int count = 0;
  ZqGePoint2d p1, p2;
  const auto* arc = dynamic_cast<const ZqGeCircArc2d*>(&a);
  if (arc == nullptr) {
    const auto* line = dynamic_cast<const ZqGeLinearEnt2d*>(&a);
    const auto* other = dynamic_cast<const ZqGeLinearEnt2d*>(&b);
    if (line != nullptr && other != nullptr) {
      if (line->intersectWith(*other, p1)) FUZZ_CHECK(isFinitePoint(p1));
      (void)line->isParallelTo(*other);
    }
    return;
  }
  bool found = false;
  if (const auto* line = dynamic_cast<const ZqGeLinearEnt2d*>(&b)) {
    found = arc->intersectWith(*line, count, p1, p2);
  } else if (const auto* other = dynamic_cast<const ZqGeCircArc2d*>(&b)) {
    found = arc->intersectWith(*other, count, p1, p2);
  } else {
    return;
  }
  FUZZ_CHECK(count >= 0 && count <= 2 && found == (count > 0));
  if (count >= 1) FUZZ_CHECK(isFinitePoint(p1));
  if (count == 2) FUZZ_CHECK(isFinitePoint(p2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  // Making a curve and intersecting may refuse bad input by a kernel error; the queries never throw.
  std::unique_ptr<ZqGeCurve2d> a, b;
  try {
    a = makeCurve(in);
    b = makeCurve(in);
  } catch (const GkError&) {
    return 0;
  }
  query(*a, in);
  query(*b, in);
  try {
    intersect(*a, *b);
    intersect(*b, *a);
  } catch (const GkError&) {
  }
  return 0;
}
