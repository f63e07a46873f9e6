// Bulge polylines from arbitrary numbers, short ones vertex by vertex and long outlines (up to a few thousand pieces)
// from a few numbers: every query, a transform, a split and an offset. A success must come with finite values and,
// on a polyline of usable size, a right answer: a split's pieces run one after the other along the source and add up
// to its length, and an offset lies at the distance asked from the source, never nearer for a closed one. Neither the
// split nor the offset may change the source.

#include <KvGe/KvGe.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "CurveQueries2d.h"
#include "FuzzInput.h"
#include "PolylineGeometry.h"

namespace {

// Long outlines start above the offset's chord merging, which begins past 200 pieces.
constexpr int kLongOutlineLeast = 201;
constexpr int kLongOutlineStep = 8;
constexpr int kMostShortVertices = 40;
// The results of an offset and a split are judged at this many of their points at most, to keep runs fast.
constexpr std::size_t kMostJudgedPoints = 32;

struct Data {
  ZqArray<ZqGePoint2d> vertices;
  ZqArray<double> bulges;
};

Data dataOf(const ZqGePolyline2d& polyline) {
  Data data;
  polyline.GetData(data.vertices, data.bulges);
  return data;
}

bool sameData(const ZqGePolyline2d& polyline, const Data& given) {
  const Data now = dataOf(polyline);
  if (now.vertices.length() != given.vertices.length() || now.bulges.length() != given.bulges.length()) return false;
  // Compared bit for bit, so that a NaN compares equal to itself.
  const auto same = [](double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  };
  for (int i = 0; i < given.vertices.length(); ++i)
    if (!same(now.vertices[i].x, given.vertices[i].x) || !same(now.vertices[i].y, given.vertices[i].y)) return false;
  for (int i = 0; i < given.bulges.length(); ++i)
    if (!same(now.bulges[i], given.bulges[i])) return false;
  return true;
}

bool allFinite(const Data& data) {
  for (const ZqGePoint2d& v : data.vertices)
    if (!isFinitePoint(v)) return false;
  for (double b : data.bulges)
    if (!isFinite(b)) return false;
  return true;
}

// The size of a polyline: its vertices and the reach of its arcs, which may bulge far beyond their chords.
// Writes the data as the calls that make it, for a failing input's reproducer.
void print(const Data& data) {
  for (int i = 0; i < data.vertices.length(); ++i)
    std::fprintf(stderr, "  vertices.append(ZqGePoint2d(%.17g, %.17g)); bulges.append(%.17g);\n", data.vertices[i].x,
                 data.vertices[i].y, i < data.bulges.length() ? data.bulges[i] : 0.0);
  for (int i = data.vertices.length(); i < data.bulges.length(); ++i)
    std::fprintf(stderr, "  bulges.append(%.17g);\n", data.bulges[i]);
}

Scale scaleOf(const Data& data) {
  Scale scale;
  for (const ZqGePoint2d& v : data.vertices) scale.add(v);
  for (const BulgePiece& piece : piecesOf(data.vertices, data.bulges)) {
    scale.add(piece.middle());
    scale.addLength(piece.length());
  }
  return scale;
}

// A small random step from a seed, the same on every machine, for the jitter of long outlines.
double jitter(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return (state >> 8) / double(1u << 24) - 0.5;
}

// A wavy, jittered outline round a centre, closed or open, with one bulge on every piece.
void longOutline(FuzzInput& in, ZqArray<ZqGePoint2d>& vertices, ZqGeKnotVector& bulges, bool closed) {
  const int count = kLongOutlineLeast + in.byte() * kLongOutlineStep;
  const ZqGePoint2d centre = point(in);
  const double radius = in.number();
  const double wave = 0.2 * in.fraction();
  const int waves = in.count(20);
  const double noise = 0.01 * in.fraction();
  const double bulge = in.byte() % 2 == 0 ? 0.0 : (static_cast<int>(in.byte()) - 128) / 1024.0;
  std::uint32_t state = in.byte();
  for (int i = 0; i < count; ++i) {
    const double angle = 2 * std::numbers::pi * i / count;
    const double r = radius * (1 + wave * std::sin(waves * angle) + noise * jitter(state));
    vertices.append(ZqGePoint2d(centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)));
    bulges.append(bulge);
  }
  if (closed) {
    vertices.append(vertices[0]);
    bulges.append(bulge);
  }
}

void shortPolyline(FuzzInput& in, ZqArray<ZqGePoint2d>& vertices, ZqGeKnotVector& bulges, bool closed) {
  const int count = in.count(kMostShortVertices);
  for (int i = 0; i < count; ++i) {
    vertices.append(point(in));
    // Mostly straight pieces and moderate bulges, so that offsets get far enough to be interesting.
    const std::uint8_t kind = in.byte();
    bulges.append(kind % 3 == 0 ? 0.0 : kind % 3 == 1 ? (static_cast<int>(in.byte()) - 128) / 64.0 : in.number());
  }
  if (closed && count > 1) {
    vertices.append(vertices[0]);
    bulges.append(0.0);
  }
}

// Bulges fewer or more than the pieces: a missing bulge reads as 0, a surplus one is kept but not used.
ZqGeKnotVector withBulgeCount(const ZqGeKnotVector& bulges, FuzzInput& in) {
  const int change = in.count(6) - 3;
  ZqGeKnotVector result;
  for (int i = 0; i < bulges.length() + std::min(change, 0); ++i) result.append(bulges[i]);
  for (int i = 0; i < change; ++i) result.append(in.number());
  return result;
}

// The points at which one of `count` result polylines is judged: its vertices and the middles of its pieces, spread
// evenly, kMostJudgedPoints for all the results together.
std::vector<ZqGePoint2d> judgedPoints(const std::vector<BulgePiece>& pieces, std::size_t count) {
  std::vector<ZqGePoint2d> points;
  const std::size_t step = std::max<std::size_t>(1, 2 * pieces.size() * count / kMostJudgedPoints);
  for (std::size_t i = 0; i < pieces.size(); i += step) {
    points.push_back(pieces[i].start);
    points.push_back(pieces[i].middle());
  }
  if (!pieces.empty()) points.push_back(pieces.back().end);
  return points;
}

void query(const ZqGePolyline2d& polyline, const Data& given, FuzzInput& in) {
  const Scale scale = scaleOf(given);
  queryCurve2d(polyline, in, scale);
  ZqGePoint2d end;
  if (polyline.hasStartPoint(end)) FUZZ_CHECK(isFinitePoint(end));
  if (polyline.hasEndPoint(end)) FUZZ_CHECK(isFinitePoint(end));
  ZqGePoint2d low, high;
  polyline.orthoBoundBlock().getMinMaxPoints(low, high);
  if (!isJudged(given.vertices, given.bulges, scale)) return;
  // The closest point is no farther than the nearest vertex, and lies on the polyline.
  const std::vector<BulgePiece> pieces = piecesOf(given.vertices, given.bulges);
  for (int i = in.count(2); i > 0; --i) {
    const ZqGePoint2d q = point(in);
    bool ok = false;
    const ZqGePoint2d c = polyline.closestPointTo(q, ZqGeContext::gTol, &ok);
    Scale around = scale;
    around.add(q);
    if (!ok || !scale.judgesClosestPoints() || !around.checked()) continue;
    FUZZ_CHECK_LE(distance(q, c), distanceTo(pieces, q) + around.tolerance());
    FUZZ_CHECK_LE(distanceTo(pieces, c), around.tolerance());
  }
}

// The pieces of a split follow each other from the source's start to its end, lie on the source, and add up to its
// length.
void checkSplit(const Data& source, const std::vector<ZqGePolyline2d*>& results) {
  const Scale scale = scaleOf(source);
  if (!isJudged(source.vertices, source.bulges, scale)) return;
  const double tol = scale.tolerance();
  const std::vector<BulgePiece> whole = piecesOf(source.vertices, source.bulges);
  double length = 0;
  ZqGePoint2d reached = source.vertices[0];
  for (const ZqGePolyline2d* result : results) {
    const Data piece = dataOf(*result);
    FUZZ_CHECK(piece.vertices.length() >= 1);
    FUZZ_CHECK_LE(distance(piece.vertices[0], reached), tol);
    reached = piece.vertices[piece.vertices.length() - 1];
    const std::vector<BulgePiece> pieces = piecesOf(piece.vertices, piece.bulges);
    length += lengthOf(pieces);
    for (const ZqGePoint2d& p : judgedPoints(pieces, results.size())) FUZZ_CHECK_LE(distanceTo(whole, p), tol);
  }
  FUZZ_CHECK_LE(distance(reached, source.vertices[source.vertices.length() - 1]), tol);
  FUZZ_CHECK_LE(std::abs(length - lengthOf(whole)), tol * (1 + results.size()));
}

// The offset leaves out segments shorter in both coordinates than a small share of the outline's size, and joins their
// neighbours over the gap: its points may then stray by up to the length of the longest run of such pieces (a notch
// of half a thousandth of the size is offset as if it were not there). Outlines with such pieces are judged within
// that slack.
double droppedLength(const std::vector<BulgePiece>& pieces, double size) {
  // The offset drops segments shorter than 0.01 in each coordinate where the outline measures 16; such a segment is
  // no longer than this share of the size.
  constexpr double kKnownDroppedShare = std::numbers::sqrt2 * 0.01 / 16.0;
  const double dropped = kKnownDroppedShare * size;
  double longest = 0, run = 0;
  // Twice round, so that a run through the closing vertex counts whole.
  for (std::size_t i = 0; i < 2 * pieces.size(); ++i) {
    const double length = pieces[i % pieces.size()].length();
    run = length < dropped ? run + length : 0.0;
    longest = std::max(longest, run);
  }
  return longest;
}

// Every point of an offset lies at the distance asked from the carrier of some piece of the source (its line or
// circle, the mitres' extensions included) or from a vertex; for a closed source, none is nearer to the source than
// the distance, and every result is closed.
void checkOffset(const Data& source, double offset, const std::vector<ZqGePolyline2d*>& results) {
  Scale scale = scaleOf(source);
  scale.addLength(std::abs(offset));
  if (!isJudged(source.vertices, source.bulges, scale)) return;
  // The offset merges nearly straight runs of many pieces into chords, so its points may stray by a small part of
  // the size from the exact offset.
  constexpr double kOffsetRelative = 1e-4;
  const std::vector<BulgePiece> pieces = piecesOf(source.vertices, source.bulges);
  const double tol = kOffsetRelative * scale.size() + scale.tolerance() + droppedLength(pieces, scale.size());
  const double d = std::abs(offset);
  const bool closed = source.vertices[0].x == source.vertices[source.vertices.length() - 1].x &&
                      source.vertices[0].y == source.vertices[source.vertices.length() - 1].y;
  // Each result gives at least its ends and a middle, so of many results only an even spread is judged point by
  // point, to keep to kMostJudgedPoints.
  const std::size_t judgedStep = std::max<std::size_t>(1, 3 * results.size() / kMostJudgedPoints);
  for (std::size_t r = 0; r < results.size(); ++r) {
    const Data data = dataOf(*results[r]);
    if (closed) FUZZ_CHECK_LE(distance(data.vertices[0], data.vertices[data.vertices.length() - 1]), tol);
    if (r % judgedStep != 0) continue;
    for (const ZqGePoint2d& p : judgedPoints(piecesOf(data.vertices, data.bulges), results.size() / judgedStep)) {
      double error = std::numeric_limits<double>::infinity();
      for (const BulgePiece& piece : pieces)
        error = std::min({error, piece.carrierError(p, d), std::abs(distance(p, piece.start) - d)});
      FUZZ_CHECK_LE(error, tol);
      if (closed) FUZZ_CHECK_LE(d - tol, distanceTo(pieces, p));
    }
  }
}

// Results must be finite polylines; `copiesAllowed` accepts a copy of unusable data (a split without parameters
// copies its source as it is).
void checkFinite(const std::vector<ZqGePolyline2d*>& results, bool copiesAllowed) {
  for (const ZqGePolyline2d* result : results) {
    const Data data = dataOf(*result);
    if (!copiesAllowed) {
      FUZZ_CHECK(data.vertices.length() >= 2);
      FUZZ_CHECK(allFinite(data));
    }
  }
}

void release(std::vector<ZqGePolyline2d*>& results) {
  for (ZqGePolyline2d* result : results) delete result;
  results.clear();
}

// An arc whose chord is within a few roundings of its coordinates, or a tiny part of the polyline's size, has no
// centre to speak of and counts as straight, which changes its parameter span: an image that carries such a chord
// across that limit (a move far away loses a small arc in the rounding of its coordinates) keeps its points but not
// its parameters. Each arc's chord is nothing, near the limit or clear of it; parameters are compared only where no
// chord is near the limit and every arc's chord is nothing in the image where it is nothing in the source (a small
// arc moved far away can round to a point).
enum class ChordKind { kNothing, kNear, kClear };

std::vector<ChordKind> chordKinds(const Data& data, const Scale& scale) {
  constexpr double kClearRoundings = 1024;
  constexpr double kClearPart = 1e-10;
  const double limit =
      std::max(kClearPart * scale.size(), kClearRoundings * std::numeric_limits<double>::epsilon() * scale.magnitude());
  std::vector<ChordKind> kinds;
  for (const BulgePiece& piece : piecesOf(data.vertices, data.bulges)) {
    const double chord = piece.chordLength();
    kinds.push_back(piece.bulge == 0 || chord == 0 ? ChordKind::kNothing
                    : chord <= limit               ? ChordKind::kNear
                                                   : ChordKind::kClear);
  }
  return kinds;
}

bool keepsArcsApart(const Data& given, const Scale& givenScale, const Data& image, const Scale& imageScale) {
  const std::vector<ChordKind> before = chordKinds(given, givenScale);
  const std::vector<ChordKind> after = chordKinds(image, imageScale);
  return before == after && std::find(before.begin(), before.end(), ChordKind::kNear) == before.end();
}

// A turn, a uniform scale, a mirror and a move map every vertex and every point at a parameter alike.
void checkTransform(const ZqGePolyline2d& polyline, const Data& given, FuzzInput& in) {
  const ZqGePoint2d origin = point(in);
  const double angle = in.number();
  const double factor = in.number();
  const double mirror = in.byte() % 2 == 0 ? 1.0 : -1.0;
  // The mirror shows in the sign of the determinant, the factor's square, which must not underflow.
  constexpr double kSmallestJudgedFactor = 1e-150;
  const ZqGeVector2d xAxis(factor * std::cos(angle), factor * std::sin(angle));
  const ZqGeVector2d yAxis(-mirror * xAxis.y, mirror * xAxis.x);
  ZqGeMatrix2d matrix;
  matrix.setCoordSystem(origin, xAxis, yAxis);
  ZqGePolyline2d moved(polyline);
  moved.transformBy(matrix);
  const Data now = dataOf(moved);
  FUZZ_CHECK(now.vertices.length() == given.vertices.length());
  const auto map = [&](const ZqGePoint2d& p) {
    return ZqGePoint2d(origin.x + p.x * xAxis.x + p.y * yAxis.x, origin.y + p.x * xAxis.y + p.y * yAxis.y);
  };
  Scale scale;
  for (const ZqGePoint2d& v : given.vertices) scale.add(map(v));
  scale.add(origin);
  if (!(std::abs(factor) > kSmallestJudgedFactor) || !isJudged(now.vertices, now.bulges, scale) ||
      !isJudged(given.vertices, given.bulges, scaleOf(given)))
    return;
  FUZZ_CHECK(now.bulges.length() == given.bulges.length());
  const double tol = scale.tolerance();
  for (int i = 0; i < given.vertices.length(); ++i)
    FUZZ_CHECK_LE(distance(now.vertices[i], map(given.vertices[i])), tol);
  for (int i = 0; i < given.bulges.length(); ++i) FUZZ_CHECK(now.bulges[i] == mirror * given.bulges[i]);
  if (!keepsArcsApart(given, scaleOf(given), now, scale)) return;
  ZqGeInterval interval;
  polyline.getInterval(interval);
  for (int i = in.count(2); i > 0; --i) {
    const double t = interval.upperBound() * in.fraction();
    bool ok = false, movedOk = false;
    const ZqGePoint2d p = polyline.evalPoint(t, &ok);
    const ZqGePoint2d q = moved.evalPoint(t, &movedOk);
    if (in.tracing()) {
      ZqGeInterval movedInterval;
      moved.getInterval(movedInterval);
      std::fprintf(stderr, "at %.17g of %.17g (moved %.17g): %d, moved %d, of\n", t, interval.upperBound(),
                   movedInterval.upperBound(), ok, movedOk);
      print(given);
      print(now);
    }
    FUZZ_CHECK(ok == movedOk);
    if (ok) FUZZ_CHECK_LE(distance(q, map(p)), tol);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  ZqArray<ZqGePoint2d> vertices;
  ZqGeKnotVector bulges;
  const std::uint8_t shape = in.byte();
  const bool closed = shape % 2 == 0;
  if (shape % 8 == 0)
    longOutline(in, vertices, bulges, closed);
  else
    shortPolyline(in, vertices, bulges, closed);
  if (shape % 8 == 7) bulges = withBulgeCount(bulges, in);
  ZqGePolyline2d polyline(bulges, vertices);
  const Data given = dataOf(polyline);

  query(polyline, given, in);
  if (in.byte() % 4 == 0) checkTransform(polyline, given, in);

  std::vector<ZqGePolyline2d*> results;
  ZqArray<double> params;
  ZqGeInterval interval;
  polyline.getInterval(interval);
  for (int i = in.count(4); i > 0; --i)
    params.append(in.byte() % 2 ? in.number() : interval.upperBound() * (in.byte() / 255.0));
  if (polyline.GetSplitCurves(params, results)) {
    checkFinite(results, !allFinite(given) || given.vertices.length() < 2);
    checkSplit(given, results);
  } else {
    FUZZ_CHECK(results.empty());
  }
  release(results);
  FUZZ_CHECK(sameData(polyline, given));

  const double distance = in.number();
  const double x = in.number();
  const ZqGePoint3d side(x, in.number(), 0.0);
  const bool flip = in.byte() % 2 == 1;
  if (in.tracing()) {
    std::fprintf(stderr, "offset by %.17g towards (%.17g, %.17g), flip %d, of\n", distance, side.x, side.y, flip);
    print(given);
  }
  if (polyline.GetOffsetCurves(distance, side, results, flip)) {
    if (in.tracing())
      for (const ZqGePolyline2d* result : results) print(dataOf(*result));
    checkFinite(results, false);
    checkOffset(given, distance, results);
  } else {
    FUZZ_CHECK(results.empty());
  }
  release(results);
  FUZZ_CHECK(sameData(polyline, given));
  return 0;
}
