/*
 * Exports a circular arc whose geometry lives in a kernel arc: the constructors put one into a
 * holder that the base class keeps, and the members fetch it from there, converting points,
 * vectors and matrices on the way. An arc given by its bulge takes a longer path, where a nearly
 * flat bulge and coinciding end points are first replaced by values that an arc can carry.
 * Intersection with a line is left to the kernel, while intersection with another arc works on
 * counter-clockwise ranges of absolute angles, so both arcs are first brought to that one
 * convention.
 */
#include <KvGe/ZqGeCircArc2d.h>
#include <KvGe/ZqGeLinearEnt2d.h>

#include "api/WqGeEntity2dHolders.h"
#include "api/WqGeKernelTwins.h"
#include "curves/2d/GkGeCircArc2d.h"
#include "curves/2d/GkGeLinearEnt2d.h"
#include "foundation/context/GkGeContext.h"
#include "platform/KvBase.h"
#include "platform/KvDebug.h"
#include "platform/KvDiagnostics.h"

using WqGeKernelTwins::toExported;
using WqGeKernelTwins::toKernel;

namespace {

// A bulge this close to zero would make a straight segment, which no arc can carry; it is taken as this value.
constexpr double kLeastBulge = 1e-9;
// The end of an arc whose two points coincide is moved off the start by this, or, should the kernel refuse that, by
// the larger step.
constexpr GkGeVector2d kCoincidentNudge{1e-9, 1e-9};
constexpr GkGeVector2d kCoincidentFallbackNudge{0.001, 0.001};

void reportFlatBulge(const ZqGePoint2d& start, const ZqGePoint2d& end, double bulge) {
  const GkString file = KvDebug::ProcFilePath(__FILE__);
  Kv::BugObj().OutInfoBegin(L"File:%ls,Line:%d", file.c_str(), __LINE__);
  Kv::BugObj().OutInfoEnd(L"开始点:%lf,%lf,结束点:%lf,%lf,凸度为:%lf的圆弧凸度非常小，接近为0,作个特殊处理", start.x,
                          start.y, end.x, end.y, bulge);
}

// The kernel arc from `start` to `end` with `bulge`. Points that the kernel would take as one (within its own point
// tolerance) cannot carry an arc, so the end is nudged off the start first.
std::unique_ptr<GkGeCircArc2d> bulgeArc(const ZqGePoint2d& start, const ZqGePoint2d& end, double bulge,
                                        bool bulgeIsHeight) {
  const GkGePoint2d s = toKernel(start);
  if (!s.isEqualTo(toKernel(end), GkGeContext::gTol))
    return std::make_unique<GkGeCircArc2d>(s, toKernel(end), bulge, bulgeIsHeight);
  // The smaller step is tried first because it distorts the arc least. A throw from the second
  // attempt is not caught here and reaches the constructor's caller.
  try {
    return std::make_unique<GkGeCircArc2d>(s, s + kCoincidentNudge, bulge, bulgeIsHeight);
  } catch (...) {
    return std::make_unique<GkGeCircArc2d>(s, s + kCoincidentFallbackNudge, bulge, bulgeIsHeight);
  }
}

std::unique_ptr<ZqGeEntity2dImp> bulgeArcHolder(const ZqGePoint2d& start, const ZqGePoint2d& end, double bulge,
                                                bool bulgeIsHeight) {
  // The bulge is settled before the kernel arc is built, since the points alone decide the nudge
  // in `bulgeArc`: a flat bulge and coinciding points can occur together, and both are then
  // replaced.
  if (KvT::IsZero(bulge, kLeastBulge)) {
    bulge = kLeastBulge;
    reportFlatBulge(start, end, bulge);
  }
  return WqGeEntity2dHolders::take(ZqGe::kCircArc2d, bulgeArc(start, end, bulge, bulgeIsHeight));
}

// The counter-clockwise range of absolute angles (from the x axis) that an arc covers.
struct AbsoluteAngles {
  double from;
  double to;
};

// With the reference vector along +y (r = pi/2), start 0 and end pi/2, a counter-clockwise arc
// gives {pi/2, pi} and a clockwise one {0, pi/2}. The clockwise case swaps the ends as well as
// negating them, so that `from` stays below `to` whenever the start angle is below the end angle.
// The results are not reduced to a single turn.
AbsoluteAngles absoluteAngles(const GkGeCircArc2d& arc) {
  const double s = arc.startAng();
  const double e = arc.endAng();
  const double r = toExported(arc.refVec()).angle();
  // A clockwise arc's public angles are measured clockwise from its reference vector.
  if (arc.isClockWise()) return {r - e, r - s};
  return {r + s, r + e};
}

// True only when all of `bits` are set: flags 1 against bits 3 gives false, where a plain non-zero
// test would give true.
bool hasBits(int flags, int bits) { return (flags & bits) == bits; }

}  // namespace

ZqGeCircArc2d::ZqGeCircArc2d() : ZqGeCurve2d(std::make_unique<ZqGeEntity2dImp>(ZqGe::kCircArc2d)) {}

ZqGeCircArc2d::ZqGeCircArc2d(void* kernelArc) : ZqGeCurve2d(WqGeEntity2dHolders::adopt(ZqGe::kCircArc2d, kernelArc)) {}

ZqGeCircArc2d::ZqGeCircArc2d(const ZqGePoint2d& center, double radius)
    : ZqGeCurve2d(WqGeEntity2dHolders::make<GkGeCircArc2d>(ZqGe::kCircArc2d, toKernel(center), radius)) {}

ZqGeCircArc2d::ZqGeCircArc2d(const ZqGePoint2d& center, double radius, double startAngle, double endAngle,
                             const ZqGeVector2d& refVec, bool isClockWise)
    : ZqGeCurve2d(WqGeEntity2dHolders::make<GkGeCircArc2d>(ZqGe::kCircArc2d, toKernel(center), radius, startAngle,
                                                           endAngle, toKernel(refVec), isClockWise)) {}

ZqGeCircArc2d::ZqGeCircArc2d(const ZqGePoint2d& p1, const ZqGePoint2d& p2, const ZqGePoint2d& p3)
    : ZqGeCurve2d(
          WqGeEntity2dHolders::make<GkGeCircArc2d>(ZqGe::kCircArc2d, toKernel(p1), toKernel(p2), toKernel(p3))) {}

// The holder is finished before the base class is constructed, so an error from the kernel leaves
// no half-made arc behind.
ZqGeCircArc2d::ZqGeCircArc2d(const ZqGePoint2d& start, const ZqGePoint2d& end, double bulge, bool bulgeIsHeight)
    : ZqGeCurve2d(bulgeArcHolder(start, end, bulge, bulgeIsHeight)) {}

ZqGeCircArc2d::ZqGeCircArc2d(const ZqGeCircArc2d& other) = default;

ZqGeCircArc2d::~ZqGeCircArc2d() = default;

ZqGeCircArc2d& ZqGeCircArc2d::operator=(const ZqGeCircArc2d& other) {
  ZqGeEntity2d::operator=(other);
  return *this;
}

bool ZqGeCircArc2d::intersectWith(const ZqGeLinearEnt2d& line, int& count, ZqGePoint2d& p1, ZqGePoint2d& p2,
                                  const ZqGeTol& tol) const {
  count = 0;
  // The kind is tested before the kernel object is fetched as a linear entity; on a mismatch the
  // count is 0 and both points keep the caller's values.
  if (!WqGeEntity2dHolders::holdsKind(line, ZqGe::kLinearEnt2d)) return false;
  // The locals start from the caller's points, so that a point the kernel does not write comes
  // back unchanged.
  GkGePoint2d first = toKernel(p1);
  GkGePoint2d second = toKernel(p2);
  const bool found =
      holder().GetGkGeCircArc2d().intersectWith(line.imp()->GetGkGeLinearEnt2d(), count, first, second, toKernel(tol));
  p1 = toExported(first);
  p2 = toExported(second);
  return found;
}

// Finds the common points from centres, radii and absolute angle ranges. The points are packed
// from the front: when only the second one is reported it goes into `p1` with a count of 1, and
// `p2` is written only when both are.
bool ZqGeCircArc2d::intersectWith(const ZqGeCircArc2d& other, int& count, ZqGePoint2d& p1, ZqGePoint2d& p2,
                                  const ZqGeTol&) const {
  count = 0;
  const GkGeCircArc2d& a = holder().GetGkGeCircArc2d();
  const GkGeCircArc2d& b = other.holder().GetGkGeCircArc2d();
  const AbsoluteAngles aAngles = absoluteAngles(a);
  const AbsoluteAngles bAngles = absoluteAngles(b);
  const GkGePoint2d aCentre = a.center();
  const GkGePoint2d bCentre = b.center();
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  const int found =
      KvT::ComputerIntersectArcAndArc(aCentre.x, aCentre.y, a.radius(), aAngles.from, aAngles.to, bCentre.x, bCentre.y,
                                      b.radius(), bAngles.from, bAngles.to, x1, y1, x2, y2);
  // Nothing has been written to the points yet, so this exit leaves them as the caller passed
  // them, with the count at 0.
  if (found <= 0) return false;
  if (hasBits(found, KvT::kFirstPointBits)) {
    p1 = ZqGePoint2d(x1, y1);
    count = 1;
  }
  if (hasBits(found, KvT::kSecondPointBits)) {
    (count == 1 ? p2 : p1) = ZqGePoint2d(x2, y2);
    ++count;
  }
  // A positive `found` may still carry neither full bit pattern; the count, not `found`, decides
  // the answer.
  return count != 0;
}

// An error thrown by the kernel stops here and is told only through the debug output; the caller
// gets the arc back either way.
ZqGeCircArc2d& ZqGeCircArc2d::transformBy(const ZqGeMatrix2d& matrix) {
  try {
    holder().GetGkGeCircArc2d().transformBy(toKernel(matrix));
  } catch (...) {
    kvDebugOutput("ZqGeCircArc2d::transformBy failed");
  }
  return *this;
}

ZqGePoint2d ZqGeCircArc2d::center() const { return toExported(holder().GetGkGeCircArc2d().center()); }
double ZqGeCircArc2d::radius() const { return holder().GetGkGeCircArc2d().radius(); }
// Both angles are measured from `refVec` in the arc's own direction, so placing them in the plane
// also takes `refVec` and `isClockWise`, as `absoluteAngles` does.
double ZqGeCircArc2d::startAng() const { return holder().GetGkGeCircArc2d().startAng(); }
double ZqGeCircArc2d::endAng() const { return holder().GetGkGeCircArc2d().endAng(); }
bool ZqGeCircArc2d::isClockWise() const { return holder().GetGkGeCircArc2d().isClockWise(); }
ZqGeVector2d ZqGeCircArc2d::refVec() const { return toExported(holder().GetGkGeCircArc2d().refVec()); }
ZqGePoint2d ZqGeCircArc2d::startPoint() const { return toExported(holder().GetGkGeCircArc2d().startPoint()); }
ZqGePoint2d ZqGeCircArc2d::endPoint() const { return toExported(holder().GetGkGeCircArc2d().endPoint()); }
