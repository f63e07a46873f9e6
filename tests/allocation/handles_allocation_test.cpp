// Every allocation of the everyday calls on the exported handles fails in turn, those of the object pools, the
// kernel's arrays and the spline library among them: setting a spline, transforming, copying and assigning must
// report that memory ran out and leave the target as it was, or complete; a query must report it or give the same
// answer as with memory to spare, never a failure of its own; nothing may leak.

#include <KvGe/KvGe.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

#include "allocation/EveryAllocation.h"
#include "support/SplineState.h"

namespace {

using failing_allocation::failEachAllocation;
using failing_allocation::Heap;
using failing_allocation::Outcome;

ZqArray<ZqGePoint2d> wave(int count, double amplitude) {
  ZqArray<ZqGePoint2d> points;
  for (int i = 0; i < count; ++i) points.append(ZqGePoint2d(i, amplitude * std::sin(0.7 * i)));
  return points;
}

// A rational cubic of eight control points.
ZqGeNurbCurve2d spline() {
  ZqArray<double> knots, weights;
  for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 5.0, 5.0, 5.0}) knots.append(k);
  for (int i = 0; i < 8; ++i) weights.append(1.0 + 0.25 * (i % 3));
  ZqGeNurbCurve2d curve;
  curve.set(3, knots, wave(8, 2), weights, false);
  return curve;
}

// A closed outline of straight pieces and arcs.
ZqGePolyline2d outline() {
  ZqArray<ZqGePoint2d> vertices;
  ZqGeKnotVector bulges;
  for (int i = 0; i < 12; ++i) {
    const double angle = 2 * std::numbers::pi * i / 12;
    vertices.append(ZqGePoint2d(10 * std::cos(angle), 10 * std::sin(angle)));
    bulges.append(i % 2 == 0 ? 0.0 : 0.2);
  }
  vertices.append(vertices[0]);
  bulges.append(0.0);
  return ZqGePolyline2d(bulges, vertices);
}

std::vector<double> dataOf(const ZqGePolyline2d& polyline) {
  ZqArray<ZqGePoint2d> vertices;
  ZqArray<double> bulges;
  polyline.GetData(vertices, bulges);
  std::vector<double> data;
  for (const ZqGePoint2d& v : vertices) data.insert(data.end(), {v.x, v.y});
  data.insert(data.end(), bulges.begin(), bulges.end());
  return data;
}

ZqGeMatrix2d turn() { return ZqGeMatrix2d::rotation(0.3, ZqGePoint2d(1, 2)); }

struct SplineEdit {
  const char* name;
  std::function<void(ZqGeNurbCurve2d&)> edit;
};

void failEachAllocationOfSplineEdits(Heap heap) {
  ZqArray<double> knots, weights;
  for (double k : {0.0, 0.0, 0.0, 1.0, 2.0, 3.0, 3.0, 3.0}) knots.append(k);
  const ZqArray<ZqGePoint2d> controlPoints = wave(5, 4);
  const ZqGeNurbCurve2d other = spline();
  const SplineEdit edits[] = {
      {"definition", [&](ZqGeNurbCurve2d& c) { c.set(2, knots, controlPoints, weights, false); }},
      {"control points", [&](ZqGeNurbCurve2d& c) { (void)c.set(wave(9, 1)); }},
      {"transform", [&](ZqGeNurbCurve2d& c) { c.transformBy(turn()); }},
      {"assignment", [&](ZqGeNurbCurve2d& c) { c = other; }},
  };
  for (const SplineEdit& e : edits) {
    SCOPED_TRACE(e.name);
    ZqGeNurbCurve2d done = spline();
    done.setFitData(wave(4, 1), ZqGeVector2d(), ZqGeVector2d(), ZqGeTol(), false, false);
    const std::vector<double> before = stateOf(done);
    e.edit(done);
    const std::vector<double> after = stateOf(done);
    ASSERT_NE(after, before);

    std::optional<ZqGeNurbCurve2d> curve;
    failEachAllocation(
        [&] {
          curve.emplace(spline());
          curve->setFitData(wave(4, 1), ZqGeVector2d(), ZqGeVector2d(), ZqGeTol(), false, false);
        },
        [&] { e.edit(*curve); },
        [&](Outcome outcome) {
          EXPECT_EQ(stateOf(*curve), outcome == Outcome::kCompleted ? after : before);
          curve.reset();
        },
        heap);
  }
}

TEST(HandleAllocationFailure, SplineEditsUnderFailingOperatorNewReportOutOfMemoryAndKeepTheCurve) {
  failEachAllocationOfSplineEdits(Heap::kOperatorNew);
}

TEST(HandleAllocationFailure, SplineEditsReportOutOfMemoryAndKeepTheCurve) {
  failEachAllocationOfSplineEdits(Heap::kWhole);
}

TEST(HandleAllocationFailure, CopiesReportOutOfMemoryOrAreWhole) {
  const ZqGeNurbCurve2d curve = spline();
  const ZqGePolyline2d polyline = outline();
  const ZqGeCircArc2d arc(ZqGePoint2d(1, 2), 3.0, 0.5, 2.5, ZqGeVector2d(1, 0), false);
  std::optional<ZqGeNurbCurve2d> curveCopy;
  std::optional<ZqGePolyline2d> polylineCopy;
  std::optional<ZqGeCircArc2d> arcCopy;
  const long made = failEachAllocation([] {},
                                       [&] {
                                         curveCopy.emplace(curve);
                                         polylineCopy.emplace(polyline);
                                         arcCopy.emplace(arc);
                                       },
                                       [&](Outcome outcome) {
                                         if (outcome == Outcome::kCompleted) {
                                           EXPECT_EQ(stateOf(*curveCopy), stateOf(curve));
                                           EXPECT_EQ(dataOf(*polylineCopy), dataOf(polyline));
                                           EXPECT_EQ(arcCopy->radius(), arc.radius());
                                         }
                                         curveCopy.reset();
                                         polylineCopy.reset();
                                         arcCopy.reset();
                                       });
  EXPECT_GT(made, 3);
}

TEST(HandleAllocationFailure, PolylineBuildsAndTransformsReportOutOfMemoryOrComplete) {
  const ZqGePolyline2d source = outline();
  ZqGePolyline2d turned(source);
  turned.transformBy(turn());
  const std::vector<double> before = dataOf(source), after = dataOf(turned);
  std::optional<ZqGePolyline2d> polyline;
  failEachAllocation([&] { polyline.emplace(source); }, [&] { polyline->transformBy(turn()); },
                     [&](Outcome outcome) {
                       EXPECT_EQ(dataOf(*polyline), outcome == Outcome::kCompleted ? after : before);
                       polyline.reset();
                     });

  ZqArray<ZqGePoint2d> vertices;
  ZqArray<double> bulgeValues;
  source.GetData(vertices, bulgeValues);
  ZqGeKnotVector bulges;
  for (double b : bulgeValues) bulges.append(b);
  const long made = failEachAllocation([] {}, [&] { polyline.emplace(bulges, vertices); },
                                       [&](Outcome outcome) {
                                         if (outcome == Outcome::kCompleted) {
                                           EXPECT_EQ(dataOf(*polyline), before);
                                         }
                                         polyline.reset();
                                       });
  EXPECT_GT(made, 0);
}

// The bits of a query's answers, its flags among them, so that a NaN compares equal to itself.
using Answers = std::vector<std::uint64_t>;

void put(Answers& answers, double v) { answers.push_back(std::bit_cast<std::uint64_t>(v)); }
void put(Answers& answers, const ZqGePoint2d& p) { put(answers, p.x), put(answers, p.y); }

Answers queries(const ZqGeCurve2d& curve) {
  Answers answers;
  bool ok = false;
  const ZqGePoint2d q(2.5, 1.5);
  put(answers, curve.closestPointTo(q, ZqGeContext::gTol, &ok));
  put(answers, ok);
  put(answers, curve.paramOf(q, ZqGeContext::gTol, &ok));
  put(answers, ok);
  put(answers, curve.distanceTo(q, ZqGeContext::gTol, &ok));
  put(answers, ok);
  put(answers, curve.evalPoint(0.75, &ok));
  put(answers, ok);
  put(answers, curve.distanceOfParam(0.75, &ok));
  put(answers, ok);
  put(answers, curve.paramOfDis(1.5, &ok));
  put(answers, ok);
  ZqArray<ZqGePoint2d> samples;
  ZqArray<double> params;
  curve.InnerGetSamplePoints(0.01, samples, params);
  for (const ZqGePoint2d& p : samples) put(answers, p);
  return answers;
}

// Which curves a query run takes: the spline, the polyline and the ellipse, or the spline alone, or the other two.
enum class QueriedCurves { kAll, kSplineOnly, kAllButSpline };

void failEachAllocationOfQueries(Heap heap, QueriedCurves which) {
  const ZqGeNurbCurve2d curve = spline();
  const ZqGePolyline2d polyline = outline();
  const ZqGeEllipArc2d ellipse(ZqGePoint2d(1, 1), ZqGeVector2d(1, 0), ZqGeVector2d(0, 1), 4.0, 2.0, 0.0, 5.0);
  std::vector<const ZqGeCurve2d*> curves;
  if (which != QueriedCurves::kAllButSpline) curves.push_back(&curve);
  if (which != QueriedCurves::kSplineOnly) curves.insert(curves.end(), {&polyline, &ellipse});
  for (const ZqGeCurve2d* c : curves) {
    const Answers expected = queries(*c);
    Answers answers;
    const long made = failEachAllocation([] {}, [&] { answers = queries(*c); },
                                         [&](Outcome outcome) {
                                           if (outcome == Outcome::kCompleted) {
                                             EXPECT_EQ(answers, expected);
                                           }
                                           answers.clear();
                                         },
                                         heap);
    EXPECT_GT(made, 3);
  }
}

TEST(HandleAllocationFailure, QueriesUnderFailingOperatorNewReportOutOfMemoryOrAnswerAsWithMemoryToSpare) {
  failEachAllocationOfQueries(Heap::kOperatorNew, QueriedCurves::kAll);
}

TEST(HandleAllocationFailure, QueriesReportOutOfMemoryOrAnswerAsWithMemoryToSpare) {
  failEachAllocationOfQueries(Heap::kWhole, QueriedCurves::kAllButSpline);
}

// The spline's queries with every allocation of the C heap failing in turn, the spline library's among them: its
// evaluation of a rational curve loses a block when its second allocation fails, and its nearest-point searches lose
// blocks and take a failed allocation for an error of their own.
TEST(HandleAllocationFailure, SplineQueriesReportOutOfMemoryOrAnswerAsWithMemoryToSpare) {
  failEachAllocationOfQueries(Heap::kWhole, QueriedCurves::kSplineOnly);
}

}  // namespace
