// Vectors, object arrays, point sinks, affine frames and the triple functions of the engine core.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "engine/core/CAffine.h"
#include "engine/core/CCache.h"
#include "engine/core/CGeoObjectArray.h"
#include "engine/core/CGeoTol.h"
#include "engine/core/CVector.h"
#include "engine/core/Geo3d.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

using kvge_test::IsNear;

TEST(CVector, NormsDotsAndCrossProducts) {
  C3Vector v(3, 4, 12);
  // 9 + 16 + 144 = 169 = 13^2. Normalize below returns the length the vector had before the call.
  EXPECT_DOUBLE_EQ(v.Norm(), 13.0);
  EXPECT_DOUBLE_EQ(v.Normalize(), 13.0);
  EXPECT_THAT(v.AsVector3(), IsNear(ZqGeVector3d(3.0 / 13, 4.0 / 13, 12.0 / 13), 1e-15));
  C3Vector tiny(1e-7, 0, 0);
  EXPECT_DOUBLE_EQ(tiny.Normalize(), 1e-7);
  EXPECT_EQ(tiny.X(), 1e-7);  // too short to normalise: unchanged

  const C3Vector x(1, 0, 0), y(0, 1, 0);
  EXPECT_THAT(x.Cross(y).AsVector3(), IsNear(ZqGeVector3d(0, 0, 1), 0.0));
  EXPECT_DOUBLE_EQ(C3Vector(1, 2, 3).Dot(C3Vector(-2, 1, 5)), 15.0);
  // Opposite directions count as parallel too.
  EXPECT_TRUE(x.IsParallelUnit(C3Vector(-1, 0, 0)));
  // The cosine differs from 1 by only 5e-9 at this angle, yet the vectors must not pass as
  // parallel.
  EXPECT_FALSE(x.IsParallelUnit(C3Vector(std::cos(1e-4), std::sin(1e-4), 0)));
  EXPECT_TRUE(C3Vector(1, 2, 3) == C3Vector(1, 2, 3));
  // Vectors of different dimension compare as unequal.
  EXPECT_FALSE(C3Vector(1, 2, 3) == CVector(2));
  EXPECT_THAT((2.0 * C3Vector(1, 2, 3)).AsPoint(), IsNear(ZqGePoint3d(2, 4, 6), 0.0));
  EXPECT_THAT(ZqGePoint3d(1, 1, 1) + C3Vector(1, 2, 3), IsNear(ZqGePoint3d(2, 3, 4), 0.0));
}

TEST(CVector, AngleIsFiniteForParallelAndOppositeVectorsOfAnySize) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 200; ++i) {
    const ZqGeVector3d d = kvge_test::RandomPoint<ZqGeVector3d>(random, kvge_test::LogUniform(random, 0.1, 1e4));
    const C3Vector a(d);
    // The factors 3.7 and -0.3 are not exact in binary, so the copies are parallel only up to
    // rounding. The cosine can then land just beyond 1 or -1, where acos returns NaN.
    const C3Vector b(d * 3.7);
    const C3Vector c(d * -0.3);
    // acos near +-1 turns the last few bits of the cosine into about 1.5e-8 sqrt(ulps) of angle.
    EXPECT_THAT(a.Angle(b), IsNear(0.0, 5e-8));
    EXPECT_THAT(a.Angle(c), IsNear(std::numbers::pi, 5e-8));
  }
  EXPECT_NEAR(C3Vector(1, 0, 0).Angle(C3Vector(1, 1, 0)), std::numbers::pi / 4, 1e-15);
}

/// Counts live instances, to see who deletes what.
class Counted : public CGeoObject {
 public:
  // The counter is held by reference and must outlive each instance, because the destructor still
  // writes to it.
  explicit Counted(int& live) : live_(live) { ++live_; }
  ~Counted() override { --live_; }

 private:
  int& live_;
};

/// Exposes the growth rule of the object array.
class OpenObjectArray : public CGeoObjectArray {
 public:
  using CGeoObjectArray::MakeRoom;
};

TEST(CGeoObjectArray, OwnsItsObjects) {
  // Declared before the array, whose destructor deletes objects that count down in here.
  int live = 0;
  {
    CGeoObjectArray array;
    EXPECT_EQ(array.Append(new Counted(live)), kGeoOk);
    EXPECT_EQ(array.Append(new Counted(live)), kGeoOk);
    // Goes between the two objects already there, so the former second one moves to index 2.
    EXPECT_EQ(array.InsertAt(new Counted(live), 1), kGeoOk);
    EXPECT_EQ(live, 3);

    Counted* outsider = new Counted(live);
    EXPECT_EQ(array.InsertAt(outsider, -1), kGeoInvalid);
    delete outsider;  // refused, so still ours

    CGeoObject* second = array.GetAt(1);
    // The result 2 is the number of entries left. From here on the caller owns the removed object
    // and has to delete it.
    EXPECT_EQ(array.RemoveAt(1), 2);  // handed back, not deleted
    EXPECT_EQ(live, 3);
    delete second;

    // Unlike RemoveAt, this deletes the object and leaves a null entry in its place, so the count
    // stays 2.
    array.DeleteAt(0);
    EXPECT_EQ(array.GetAt(0), nullptr);
    EXPECT_EQ(array.Count(), 2);
    // Indices outside the array read as null, both past the end and negative.
    EXPECT_EQ(array.GetAt(2), nullptr);
    EXPECT_EQ(array.GetAt(-1), nullptr);
    // Of the three objects one was removed and deleted by the test and one was deleted in place.
    EXPECT_EQ(live, 1);

    // The count was 2, so entries 2 to 4 become null and the new object takes index 5.
    EXPECT_EQ(array.InsertAt(new Counted(live), 5), kGeoOk);  // beyond the count: null entries before it
    EXPECT_EQ(array.Count(), 6);
    EXPECT_EQ(array.GetAt(3), nullptr);
    EXPECT_NE(array.GetAt(5), nullptr);
  }
  // The closing brace destroyed the array, which deleted the two objects left and passed over its
  // null entries.
  EXPECT_EQ(live, 0);
}

TEST(CGeoObjectArray, MakeRoomFollowsTheGrowthRule) {
  int live = 0;
  OpenObjectArray array;
  EXPECT_EQ(array.MakeRoom(0, 1), kGeoOk);
  // One entry is needed, but capacity grows by at least 10.
  EXPECT_EQ(array.Capacity(), 10);
  EXPECT_EQ(array.Count(), 1);
  EXPECT_EQ(array.MakeRoom(3, 12), kGeoOk);  // need 15: capacity 10 + max(10, 5)
  EXPECT_EQ(array.Capacity(), 20);
  EXPECT_EQ(array.Count(), 15);
  // Inserting at the front shifts the 15 entries and makes 16, which is the capacity that Trim
  // then leaves.
  array.InsertAt(new Counted(live), 0);
  EXPECT_EQ(array.Trim(), kGeoOk);
  EXPECT_EQ(array.Capacity(), 16);
  // Clearing deletes the objects and also gives up the storage.
  array.Clear();
  EXPECT_EQ(live, 0);
  EXPECT_EQ(array.Capacity(), 0);
}

/// Remembers every point it is given.
class RecordingSink : public CCache {
 public:
  using CCache::AddPoint;
  // Declaring this override would hide the other AddPoint overloads of the base class, so the
  // using declaration above brings them back. Each point and its parameter share the same index in
  // the two lists.
  GeoStatus AddPoint(const ZqGePoint3d& point, double t) override {
    points.push_back(point);
    params.push_back(t);
    return kGeoOk;
  }
  std::vector<ZqGePoint3d> points;
  std::vector<double> params;
};

TEST(CCache, RayEndsAreClippedToTheSixteenBitBox) {
  struct Case {
    ZqGePoint3d origin;
    ZqGeVector3d direction;
    ZqGePoint3d end;
  };
  // The box runs from -32768 to 32767 in x and y. The ray is stretched by the smallest factor that
  // takes one of these two coordinates to its limit: for (-1, -2, 0) that is 16384, where y
  // reaches -32768. In the last case it is 32817 / 2 = 16408.5, and z follows to 16415.5 without
  // being clipped.
  const Case cases[] = {
      {{0, 0, 0}, {1, 1, 0}, {32767, 32767, 0}},
      // A zero y component does not clip, but its factor 32767 is below the x factor 32768.
      {{0, 0, 0}, {-1, 0, 0}, {-32767, 0, 0}},
      {{0, 0, 0}, {-1, -2, 0}, {-16384, -32768, 0}},
      {{100, -50, 7}, {0, 2, 1}, {100, 32767, 7 + (32767.0 + 50.0) / 2}},
  };
  for (const Case& c : cases) {
    RecordingSink sink;
    EXPECT_EQ(sink.AddRayEnd(c.origin, c.direction), kGeoOk);
    ASSERT_EQ(sink.points.size(), 1u);
    EXPECT_THAT(sink.points[0], IsNear(c.end, 1e-9));
    EXPECT_EQ(sink.params[0], 0.0);
  }
  CCache base;
  // The base class accepts no points itself; a sink has to override AddPoint to take them.
  EXPECT_EQ(base.AddPoint(ZqGePoint3d()), kGeoInvalid);
  EXPECT_EQ(base.Unsupported(), kGeoInvalid);
  EXPECT_TRUE(base.OmitsStart());
}

/// Whether the matrix columns are orthonormal and right-handed, with the third column `normal`.
void ExpectFrameAround(const CAffine& frame, const ZqGeVector3d& normal) {
  // The normal passed in must have unit length, since the third column is compared with it
  // directly.
  const ZqGeVector3d x = frame.Column(0), y = frame.Column(1), z = frame.Column(2);
  EXPECT_NEAR(Dot3(x, x), 1.0, 1e-12);
  EXPECT_NEAR(Dot3(y, y), 1.0, 1e-12);
  EXPECT_NEAR(Dot3(x, y), 0.0, 1e-12);
  EXPECT_THAT(z, IsNear(normal, 1e-12));
  // This is what fixes the handedness: a mirrored frame would pass all the checks above.
  EXPECT_THAT(Cross3(x, y), IsNear(z, 1e-12));
}

TEST(CAffine, FrameAroundANormal) {
  const CAffine up(ZqGeVector3d(0, 0, 1));
  // For +Z the frame is exactly the identity, without rounding.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(up.Element(i, j), i == j ? 1.0 : 0.0);
  const CAffine side(ZqGeVector3d(1, 0, 0));
  EXPECT_THAT(side.Column(0), IsNear(ZqGeVector3d(0, 1, 0), 1e-15));
  EXPECT_THAT(side.Column(1), IsNear(ZqGeVector3d(0, 0, 1), 1e-15));
  EXPECT_THAT(side.Column(2), IsNear(ZqGeVector3d(1, 0, 0), 1e-15));

  std::mt19937_64 random(5);
  // Covers -Z, directions slightly off +Z and -Z, and one in the xy plane. None has to be a unit
  // vector: (3, 4, 0) has length 5.
  std::vector<ZqGeVector3d> normals = {{0, 0, -1}, {1e-2, 0, 1}, {0, -1e-3, -1}, {0.01, 0.01, 1}, {3, 4, 0}};
  for (int i = 0; i < 50; ++i) normals.push_back(kvge_test::RandomPoint<ZqGeVector3d>(random, 10.0));
  for (ZqGeVector3d n : normals) {
    SCOPED_TRACE(testing::PrintToString(std::vector<double>{n.x, n.y, n.z}));
    const CAffine frame(n);
    // The frame was built from the vector as given, so the constructor has to normalise it itself.
    // The loop works on copies because Normalize3 changes its argument.
    ASSERT_EQ(Normalize3(n), kGeoOk);
    ExpectFrameAround(frame, n);
  }
  // Within 5e-6 of +Z the world axes are kept, and the third column is the normal itself.
  const CAffine nearlyUp(ZqGeVector3d(1e-3, 0, 1));
  // The z component of the unit normal is about 5e-7 below 1 here, against 5e-5 for (1e-2, 0, 1)
  // above. The first and third columns then meet with a cosine of about 1e-3, so ExpectFrameAround
  // would not hold for this frame.
  EXPECT_THAT(nearlyUp.Column(0), IsNear(ZqGeVector3d(1, 0, 0), 0.0));
  EXPECT_THAT(nearlyUp.Column(2), IsNear(ZqGeVector3d(1e-3, 0, 1) / std::sqrt(1 + 1e-6), 1e-15));
  const CAffine none(ZqGeVector3d(0, 0, 0));
  // A zero normal has no direction; the first axis is then world X.
  EXPECT_THAT(none.Column(0), IsNear(ZqGeVector3d(1, 0, 0), 0.0));
  C3Vector asArray(0, 2, 0);
  ExpectFrameAround(CAffine(asArray), ZqGeVector3d(0, 1, 0));
}

TEST(CAffine, FrameFromAxesAndItsInverseRoundTrip) {
  const ZqGePoint3d origin(5, -3, 2);
  // The axes have lengths 2 and 3 but enter the frame as unit vectors, as the image below shows.
  const CAffine frame(origin, ZqGeVector3d(2, 0, 0), ZqGeVector3d(0, 0, 3), nullptr);
  ZqGePoint3d image;
  ASSERT_EQ(frame.TransformPoint(ZqGePoint3d(1, 2, 3), image), kGeoOk);
  // local (u, v, w) -> origin + u x + v y + w (x cross y) with x = +X, y = +Z, x cross y = -Y
  EXPECT_THAT(image, IsNear(ZqGePoint3d(6, -6, 4), 1e-14));

  CAffine inverse;
  ASSERT_EQ(inverse.Invert(frame), kGeoOk);
  ZqGePoint3d back;
  inverse.TransformPoint(image, back);
  EXPECT_THAT(back, IsNear(ZqGePoint3d(1, 2, 3), 1e-14));
  ASSERT_EQ(frame.InverseTransformPoint(image, back), kGeoOk);
  EXPECT_THAT(back, IsNear(ZqGePoint3d(1, 2, 3), 1e-14));
  ZqGeVector3d v;
  // World -Y is the frame's third axis, so the result is (0, 0, 1). The origin plays no part,
  // because vectors are not translated.
  ASSERT_EQ(frame.InverseTransformVector(ZqGeVector3d(0, -1, 0), v), kGeoOk);
  EXPECT_THAT(v, IsNear(ZqGeVector3d(0, 0, 1), 1e-14));

  CAffine self = frame;
  // Source and target are the same object, so the inverse must not read elements it has already
  // overwritten.
  ASSERT_EQ(self.Invert(self), kGeoOk);
  self.TransformPoint(image, back);
  EXPECT_THAT(back, IsNear(ZqGePoint3d(1, 2, 3), 1e-14));
}

TEST(CAffine, SingularMatricesAreRefusedAndLeaveTheOutputsAlone) {
  CAffine flat;
  // Flattens the z direction, which makes the determinant 0.
  flat.SetElement(2, 2, 0.0);
  CAffine target(ZqGePoint3d(1, 2, 3), ZqGeVector3d(1, 0, 0), ZqGeVector3d(0, 1, 0), nullptr);
  EXPECT_EQ(target.Invert(flat), kGeoNearZero);
  // The translation set above is still there, so the failed call wrote nothing. The sevens below
  // serve the same purpose for the point and the vector.
  EXPECT_EQ(target.Translation().x, 1.0);
  ZqGePoint3d point(7, 7, 7);
  EXPECT_EQ(flat.InverseTransformPoint(ZqGePoint3d(), point), kGeoNearZero);
  EXPECT_EQ(point.x, 7.0);
  ZqGeVector3d vector(7, 7, 7);
  EXPECT_EQ(flat.InverseTransformVector(ZqGeVector3d(1, 0, 0), vector), kGeoNearZero);
  EXPECT_EQ(vector.x, 7.0);
}

TEST(Geo3d, LengthsAndNormalisation) {
  // Lengths are exact at every size: squares that would underflow or overflow are taken at a safe scale.
  for (double size : {1e-200, 1e-8, 1.0, 1e155, 1e300}) {
    // The squares would be around 1e-399 at the smallest size and 1e601 at the largest, both
    // beyond the range of a double.
    EXPECT_DOUBLE_EQ(Length3(ZqGeVector3d(3 * size, 0, 4 * size)), 5 * size) << size;
    EXPECT_DOUBLE_EQ(Distance3(ZqGePoint3d(size, 0, 0), ZqGePoint3d(0, size, 0)), std::sqrt(2.0) * size) << size;
  }
  EXPECT_EQ(Length3(ZqGeVector3d(0, 0, 0)), 0.0);
  // An undefined coordinate must show in the length and not vanish in the choice of scale.
  EXPECT_TRUE(std::isnan(Length3(ZqGeVector3d(std::nan(""), 1, 0))));
  EXPECT_DOUBLE_EQ(Length3(ZqGeVector3d(3, 4, 0)), 5.0);
  EXPECT_DOUBLE_EQ(Distance3(ZqGePoint3d(1, 1, 1), ZqGePoint3d(1, 4, 5)), 5.0);
  ZqGeVector3d tiny(1e-10, 0, 0);
  // Too short to give a reliable direction: the call reports it and leaves the vector alone.
  EXPECT_EQ(Normalize3(tiny), kGeoDegenerate);
  EXPECT_EQ(tiny.x, 1e-10);
  ZqGeVector3d v(0, 0, -7);
  EXPECT_EQ(Normalize3(v), kGeoOk);
  EXPECT_THAT(v, IsNear(ZqGeVector3d(0, 0, -1), 0.0));
  EXPECT_EQ(FastSqrt(1.0), 1.0);
  EXPECT_EQ(FastSqrt(0.0), 0.0);
  // Every length is the nearest double to the true root: no neighbour squares closer to the argument.
  kvge_test::Generator random(5);
  for (int i = 0; i < 2000; ++i) {
    const double x = LogUniform(random, 1e-290, 1e290);
    const double root = FastSqrt(x);
    // fma rounds only once, so it yields the tiny difference root * root - x. With a separately
    // rounded product, that rounding would be as large as the difference itself.
    const double residual = std::abs(std::fma(root, root, -x));
    for (double neighbour : {std::nextafter(root, 0.0), std::nextafter(root, 1e300)})
      ASSERT_LE(residual, std::abs(std::fma(neighbour, neighbour, -x))) << x;
  }
}

TEST(Geo3d, TurningDirectionsAboutTheNormal) {
  const ZqGeVector3d x(1, 0, 0), y(0, 1, 0), down(0, 0, -1);
  double angle = 0.0;
  // Without a normal the angle is measured about +Z, so turning from x to y counts as positive.
  // Seen from the opposite normal the same turn is negative.
  EXPECT_EQ(SignedAngle3(x, y, angle, nullptr), kGeoOk);
  EXPECT_DOUBLE_EQ(angle, std::numbers::pi / 2);
  EXPECT_EQ(SignedAngle3(x, y, angle, &down), kGeoOk);
  EXPECT_DOUBLE_EQ(angle, -std::numbers::pi / 2);
  EXPECT_EQ(SignedAngle3(x, ZqGeVector3d(), angle, nullptr), kGeoDegenerate);
  // The failed call does write its output: the angle left over from the call before is reset to 0.
  EXPECT_EQ(angle, 0.0);

  EXPECT_DOUBLE_EQ(TripleProduct3(x, y, ZqGeVector3d(0, 0, 2)), 2.0);
  EXPECT_DOUBLE_EQ(SignedCross3(ZqGeVector3d(2, 0, 0), ZqGeVector3d(0, 3, 0), nullptr), 6.0);
  ZqGeVector3d turned = x;
  // Turns the vector in place by a quarter turn about +Z, as z cross x is y.
  CrossFromNormal3(turned, nullptr);
  EXPECT_THAT(turned, IsNear(y, 0.0));

  // Only the xy projection decides collinearity.
  EXPECT_TRUE(IsCollinear3(ZqGePoint3d(0, 0, 0), ZqGePoint3d(1, 0, 0), ZqGePoint3d(2, 0, 5), 1e-9));
  EXPECT_FALSE(IsCollinear3(ZqGePoint3d(0, 0, 0), ZqGePoint3d(1, 0, 0), ZqGePoint3d(2, 1e-6, 0), 1e-9));
  // The first two points are closer than the tolerance and define no line, so any third point
  // counts as collinear.
  EXPECT_TRUE(IsCollinear3(ZqGePoint3d(0, 0, 0), ZqGePoint3d(1e-10, 0, 0), ZqGePoint3d(2, 5, 0), 1e-9));
  EXPECT_TRUE(PointsEqual3(ZqGePoint3d(1, 2, 3), ZqGePoint3d(1 + 5e-10, 2, 3)));
  EXPECT_FALSE(PointsEqual3(ZqGePoint3d(1, 2, 3), ZqGePoint3d(1 + 1e-9, 2, 3)));
}

TEST(Geo3d, WritePointCopiesTheCoordinates) {
  std::byte buffer[PointWriteSize()];
  std::byte* cursor = buffer;
  WritePoint3(ZqGePoint3d(1.5, -2, 3), cursor);
  // The cursor is moved past the three doubles of 8 bytes each, so a following write would
  // continue from there.
  EXPECT_EQ(cursor, buffer + 24);
  double read[3];
  // The bytes are copied out because the buffer need not be aligned for doubles.
  std::memcpy(read, buffer, sizeof read);
  EXPECT_THAT(read, testing::ElementsAre(1.5, -2, 3));
}

TEST(CGeoTol, EngineToleranceIsInclusive) {
  EXPECT_EQ(GetGeoTol().Tolerance(), 1e-10);
  // The gaps are half and twice the tolerance, so the rounding of the sums, about 1e-16, cannot
  // change either result.
  EXPECT_TRUE(GetGeoTol().IsEqual(1.0, 1.0 + 5e-11));
  EXPECT_FALSE(GetGeoTol().IsEqual(1.0, 1.0 + 2e-10));
}

}  // namespace
