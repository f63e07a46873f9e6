// Analytic 2D curves and short polylines from arbitrary numbers: segments, lines, rays, circular and elliptical arcs,
// their queries, a transform and their intersections. A kernel error (GkError) is a sound answer to bad input; a
// crash, a leak, a success that comes with a value that is not finite, or, on curves of usable size, a wrong one (a
// crossing off either curve, a closest point farther than a sample, a transform that does not move the points as it
// moves the input) is not.

#include <KvGe/KvGe.h>

#include <cmath>
#include <limits>
#include <memory>

#include "CurveQueries2d.h"

namespace {

enum class Kind { kSegment, kLine, kRay, kCurve };

// A curve with what judges it: its size and, for the straight kinds, the two points it was made from.
struct Made {
  std::unique_ptr<ZqGeCurve2d> curve;
  Scale scale;
  Kind kind = Kind::kCurve;
  ZqGePoint2d first, second;
};

template <class Curve, class... Args>
Made made(const Scale& scale, Args&&... args) {
  return Made{std::make_unique<Curve>(std::forward<Args>(args)...), scale, Kind::kCurve, {}, {}};
}

Made straight(Kind kind, const ZqGePoint2d& first, const ZqGePoint2d& second) {
  Scale scale;
  scale.add(first);
  scale.add(second);
  Made result;
  switch (kind) {
    case Kind::kSegment:
      result.curve = std::make_unique<ZqGeLineSeg2d>(first, second);
      break;
    case Kind::kLine:
      result.curve = std::make_unique<ZqGeLine2d>(first, second);
      break;
    default:
      result.curve = std::make_unique<ZqGeRay2d>(first, second);
      break;
  }
  result.scale = scale;
  result.kind = kind;
  result.first = first;
  result.second = second;
  return result;
}

Scale scaleAround(const ZqGePoint2d& centre, std::initializer_list<double> lengths) {
  Scale scale;
  scale.add(centre);
  for (double length : lengths) {
    scale.add(ZqGePoint2d(centre.x + length, centre.y + length));
    scale.add(ZqGePoint2d(centre.x - length, centre.y - length));
  }
  return scale;
}

Made makeCurve(FuzzInput& in) {
  const int kindByte = in.byte() % 9;
  if (in.tracing()) std::fprintf(stderr, "curve kind %d\n", kindByte);
  switch (kindByte) {
    case 0: {
      const ZqGePoint2d start = point(in);
      return straight(Kind::kSegment, start, point(in));
    }
    case 1: {
      const ZqGePoint2d through = point(in);
      return straight(Kind::kLine, through, point(in));
    }
    case 2: {
      const ZqGePoint2d start = point(in);
      return straight(Kind::kRay, start, point(in));
    }
    case 3: {
      const ZqGePoint2d centre = point(in);
      const double radius = in.number();
      return made<ZqGeCircArc2d>(scaleAround(centre, {radius}), centre, radius);
    }
    case 4: {
      const ZqGePoint2d centre = point(in);
      const double radius = in.number();
      const double start = in.number();
      const double end = in.number();
      const ZqGeVector2d reference = vector(in);
      return made<ZqGeCircArc2d>(scaleAround(centre, {radius}), centre, radius, start, end, reference,
                                 in.byte() % 2 == 1);
    }
    case 5: {
      const ZqGePoint2d first = point(in);
      const ZqGePoint2d second = point(in);
      const ZqGePoint2d third = point(in);
      // Collinear points give a fallback arc that need not pass through them: the arc is judged by its own size.
      auto arc = std::make_unique<ZqGeCircArc2d>(first, second, third);
      const Scale scale = scaleAround(arc->center(), {arc->radius()});
      return Made{std::move(arc), scale, Kind::kCurve, {}, {}};
    }
    case 6: {
      const ZqGePoint2d start = point(in);
      const ZqGePoint2d end = point(in);
      const double bulge = in.number();
      // Coincident ends are nudged apart: the arc is judged by its own size.
      auto arc = std::make_unique<ZqGeCircArc2d>(start, end, bulge, in.byte() % 2 == 1);
      const Scale scale = scaleAround(arc->center(), {arc->radius()});
      return Made{std::move(arc), scale, Kind::kCurve, {}, {}};
    }
    case 7: {
      ZqArray<ZqGePoint2d> vertices;
      ZqGeKnotVector bulges;
      Scale scale;
      for (int i = in.count(6); i > 0; --i) {
        vertices.append(point(in));
        scale.add(vertices[vertices.length() - 1]);
        bulges.append((static_cast<int>(in.byte()) - 128) / 64.0);
        if (in.tracing()) std::fprintf(stderr, "bulge %.17g\n", bulges[bulges.length() - 1]);
      }
      return made<ZqGePolyline2d>(scale, bulges, vertices);
    }
    default: {
      const ZqGePoint2d centre = point(in);
      const ZqGeVector2d major = vector(in);
      const ZqGeVector2d minor = vector(in);
      const double majorRadius = in.number();
      const double minorRadius = in.number();
      const double start = in.number();
      const double end = in.number();
      // Skew or parallel axes, radii of zero or below and flat ellipses all make the one curve
      // centre + majorRadius cos(t) majorAxis + minorRadius sin(t) minorAxis, judged as any other.
      const Scale scale = scaleAround(centre, {majorRadius, minorRadius});
      return made<ZqGeEllipArc2d>(scale, centre, major, minor, majorRadius, minorRadius, start, end);
    }
  }
}

// How far `p` is from the curve; NaN when the curve cannot tell.
double distanceFrom(const Made& m, const ZqGePoint2d& p) {
  if (m.kind == Kind::kLine || m.kind == Kind::kRay) {
    const double dx = m.second.x - m.first.x, dy = m.second.y - m.first.y;
    const double along = std::hypot(dx, dy);
    if (!(along > 0)) return std::numeric_limits<double>::quiet_NaN();
    const double t = ((p.x - m.first.x) * dx + (p.y - m.first.y) * dy) / (along * along);
    if (m.kind == Kind::kRay && t < 0) return distance(p, m.first);
    return std::abs(dx * (p.y - m.first.y) - dy * (p.x - m.first.x)) / along;
  }
  if (!m.scale.judgesClosestPoints()) return std::numeric_limits<double>::quiet_NaN();
  bool ok = false;
  const ZqGePoint2d c = m.curve->closestPointTo(p, ZqGeContext::gTol, &ok);
  return ok ? distance(p, c) : std::numeric_limits<double>::quiet_NaN();
}

void query(const Made& m, FuzzInput& in) {
  const ZqGeCurve2d& curve = *m.curve;
  queryCurve2d(curve, in, m.scale);
  ZqGePoint2d end;
  if (curve.hasStartPoint(end)) FUZZ_CHECK(isFinitePoint(end));
  if (curve.hasEndPoint(end)) FUZZ_CHECK(isFinitePoint(end));
  ZqGeInterval interval;
  curve.getInterval(interval);
  ZqGePoint2d low, high;
  curve.orthoBoundBlock().getMinMaxPoints(low, high);
}

// Whether each piece of the polyline keeps its kind through `map`, and with it its parameter span (1 when straight,
// the sweep when an arc): a piece within the tolerance of its curve has no shape to judge, before or after the move,
// and may be straight on one side only, as where its ends round together far from the origin. A piece without a
// bulge and a repeated vertex stay straight.
template <class Map>
bool keepsItsPieces(const ZqGePolyline2d& polyline, const Map& map, const Scale& source, const Scale& moved) {
  ZqArray<ZqGePoint2d> vertices;
  ZqArray<double> bulges;
  if (!polyline.GetData(vertices, bulges)) return false;
  for (int i = 0; i + 1 < vertices.length(); ++i) {
    const bool straight = i >= bulges.length() || bulges[i] == 0.0;
    if (straight || (vertices[i].x == vertices[i + 1].x && vertices[i].y == vertices[i + 1].y)) continue;
    if (!(distance(vertices[i], vertices[i + 1]) > source.tolerance())) return false;
    if (!(distance(map(vertices[i]), map(vertices[i + 1])) > moved.tolerance())) return false;
  }
  return true;
}

// A turn, a uniform scale, a mirror and a move map the curve's points at every parameter alike. Arcs keep their
// counter-clockwise parameter, so a mirrored arc is judged by its points only.
void checkTransform(const Made& m, FuzzInput& in) {
  const ZqGePoint2d origin = point(in);
  const double angle = in.number();
  const double factor = in.number();
  const bool mirror = in.byte() % 2 == 1;
  const ZqGeVector2d xAxis(factor * std::cos(angle), factor * std::sin(angle));
  const ZqGeVector2d yAxis(mirror ? xAxis.y : -xAxis.y, mirror ? -xAxis.x : xAxis.x);
  ZqGeMatrix2d matrix;
  matrix.setCoordSystem(origin, xAxis, yAxis);
  if (in.tracing())
    std::fprintf(stderr,
                 "matrix.setCoordSystem(ZqGePoint2d(%.17g, %.17g), ZqGeVector2d(%.17g, %.17g), "
                 "ZqGeVector2d(%.17g, %.17g));\n",
                 origin.x, origin.y, xAxis.x, xAxis.y, yAxis.x, yAxis.y);
  const auto map = [&](const ZqGePoint2d& p) {
    return ZqGePoint2d(origin.x + p.x * xAxis.x + p.y * yAxis.x, origin.y + p.x * xAxis.y + p.y * yAxis.y);
  };
  std::unique_ptr<ZqGeCurve2d> moved;
  try {
    if (const auto* arc = dynamic_cast<const ZqGeCircArc2d*>(m.curve.get()))
      moved = std::make_unique<ZqGeCircArc2d>(ZqGeCircArc2d(*arc).transformBy(matrix));
    else if (const auto* ellipse = dynamic_cast<const ZqGeEllipArc2d*>(m.curve.get()))
      moved = std::make_unique<ZqGeEllipArc2d>(ZqGeEllipArc2d(*ellipse).transformBy(matrix));
    else if (const auto* polyline = dynamic_cast<const ZqGePolyline2d*>(m.curve.get())) {
      auto copy = std::make_unique<ZqGePolyline2d>(*polyline);
      copy->transformBy(matrix);
      moved = std::move(copy);
    } else if (m.kind == Kind::kSegment) {
      auto copy = std::make_unique<ZqGeLineSeg2d>(*dynamic_cast<const ZqGeLineSeg2d*>(m.curve.get()));
      copy->transformBy(matrix);
      moved = std::move(copy);
    }
  } catch (const GkError&) {
    return;
  }
  if (!moved) return;
  // The moved curve is judged by its own size (an arc's by its circle's), scaled: the origin of the move is no part
  // of it.
  Scale scale;
  const ZqArray<ZqGePoint2d> samples = curveSamples(*m.curve, 8);
  for (const ZqGePoint2d& p : samples) scale.add(map(p));
  scale.addLength(m.scale.size() * std::abs(factor));
  // The mirror shows in the sign of the determinant, the factor's square, which must not underflow.
  constexpr double kSmallestJudgedFactor = 1e-150;
  if (!m.scale.checked() || !scale.judgesClosestPoints() || !(std::abs(factor) > kSmallestJudgedFactor)) return;
  // A circular arc's parameter is its angle from the x axis, so a turn changes it; a mirror reverses an ellipse.
  const auto* polyline = dynamic_cast<const ZqGePolyline2d*>(m.curve.get());
  const bool sameParameters = m.kind == Kind::kSegment ||
                              (polyline && keepsItsPieces(*polyline, map, m.scale, scale)) ||
                              (!mirror && dynamic_cast<const ZqGeEllipArc2d*>(m.curve.get()));
  for (const ZqGePoint2d& p : samples) {
    bool ok = false;
    const ZqGePoint2d c = moved->closestPointTo(map(p), ZqGeContext::gTol, &ok);
    if (ok) FUZZ_CHECK_LE(distance(c, map(p)), scale.tolerance());
  }
  if (!sameParameters) return;
  // An ellipse's parameter is its angle in its principal frame, which a map of skew semi-axes turns: the moved curve's
  // parameters are the source's, counted from its own start.
  ZqGeInterval interval, movedInterval;
  m.curve->getInterval(interval);
  moved->getInterval(movedInterval);
  if (!isFiniteRange(interval)) return;
  for (int i = in.count(2); i > 0; --i) {
    const double along = (interval.upperBound() - interval.lowerBound()) * in.fraction();
    bool ok = false, movedOk = false;
    const ZqGePoint2d p = m.curve->evalPoint(interval.lowerBound() + along, &ok);
    const ZqGePoint2d q = moved->evalPoint(movedInterval.lowerBound() + along, &movedOk);
    if (ok && movedOk) FUZZ_CHECK_LE(distance(q, map(p)), scale.tolerance());
  }
}

// Every crossing found lies on both curves.
void checkCrossing(const Made& a, const Made& b, const ZqGePoint2d& p) {
  FUZZ_CHECK(isFinitePoint(p));
  if (!a.scale.checked() || !b.scale.checked()) return;
  Scale both = a.scale;
  both.add(b.scale);
  both.add(p);
  // A crossing where the curves nearly touch may slide along them, but not away from either.
  FUZZ_CHECK(!(distanceFrom(a, p) > both.tolerance()));
  FUZZ_CHECK(!(distanceFrom(b, p) > both.tolerance()));
}

// The tolerance for crossing a pair, as a careful caller gives it: a small part of the pair's size, never below a few
// roundings of its coordinates. The default tolerance is absolute: on curves far smaller than it everything touches,
// as the caller asks (a ray and a segment of size 4e-74 were answered a crossing 6e-78 before the ray's start, well
// within 1e-10), and the crossings would be judged against less than the call allowed.
ZqGeTol pairTolerance(const Made& a, const Made& b) {
  constexpr double kPart = 1e-10;
  constexpr double kRoundings = 4;
  Scale both = a.scale;
  both.add(b.scale);
  if (!both.checked()) return ZqGeContext::gTol;
  const double tolerance = kPart * both.size() + kRoundings * std::numeric_limits<double>::epsilon() * both.magnitude();
  return ZqGeTol(tolerance, tolerance);
}

void intersect(const Made& a, const Made& b) {
  int count = 0;
  ZqGePoint2d p1, p2;
  const ZqGeTol tol = pairTolerance(a, b);
  const auto* arc = dynamic_cast<const ZqGeCircArc2d*>(a.curve.get());
  if (arc == nullptr) {
    const auto* line = dynamic_cast<const ZqGeLinearEnt2d*>(a.curve.get());
    const auto* other = dynamic_cast<const ZqGeLinearEnt2d*>(b.curve.get());
    if (line != nullptr && other != nullptr) {
      if (line->intersectWith(*other, p1, tol)) checkCrossing(a, b, p1);
      (void)line->isParallelTo(*other);
    }
    return;
  }
  bool found = false;
  if (const auto* line = dynamic_cast<const ZqGeLinearEnt2d*>(b.curve.get())) {
    found = arc->intersectWith(*line, count, p1, p2, tol);
    // A polyline is not straight: it never crosses an arc this way.
    if (dynamic_cast<const ZqGePolyline2d*>(line) != nullptr) FUZZ_CHECK(!found && count == 0);
  } else if (const auto* other = dynamic_cast<const ZqGeCircArc2d*>(b.curve.get())) {
    found = arc->intersectWith(*other, count, p1, p2, tol);
  } else {
    return;
  }
  FUZZ_CHECK(count >= 0 && count <= 2 && found == (count > 0));
  if (count >= 1) checkCrossing(a, b, p1);
  if (count == 2) checkCrossing(a, b, p2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  // Making a curve, transforming and intersecting may refuse bad input by a kernel error; the queries never throw.
  Made a, b;
  try {
    a = makeCurve(in);
    b = makeCurve(in);
  } catch (const GkError&) {
    return 0;
  }
  query(a, in);
  query(b, in);
  if (in.byte() % 4 == 0) checkTransform(a, in);
  try {
    intersect(a, b);
    intersect(b, a);
  } catch (const GkError&) {
  }
  return 0;
}
