#include "platform/KvBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <vector>

#include "platform/GkModule.h"
#include "platform/GkString.h"
#include "platform/KvDebug.h"
#include "platform/KvDiagnostics.h"

using std::numbers::pi;

TEST(KvT, ComparisonsIncludeTheirTolerance) {
  EXPECT_TRUE(KvT::IsZero(1e-13, KvBase::kDblEpsilon));
  EXPECT_TRUE(KvT::IsZero(-1e-13, KvBase::kDblEpsilon));
  EXPECT_FALSE(KvT::IsZero(2e-13, KvBase::kDblEpsilon));
  EXPECT_TRUE(KvT::IsEqual(1.0, 1.5, 0.5));
  EXPECT_FALSE(KvT::IsEqual(1.0, 1.5 + 1e-12, 0.5));
  EXPECT_FALSE(KvT::IsZero(NAN, 1.0));
}

struct ArcPair {
  const char* name;
  double cx1, cy1, r1, s1, e1, cx2, cy2, r2, s2, e2;
  int points;  // expected number of intersection points
  friend void PrintTo(const ArcPair& pair, std::ostream* out) { *out << pair.name; }
};

class ArcAndArc : public testing::TestWithParam<ArcPair> {};

// Every point found lies on both circles within both arcs' ranges; the first of two lies left of centre 1 -> 2.
TEST_P(ArcAndArc, FindsThePointsOnBothArcs) {
  const ArcPair& c = GetParam();
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const int bits =
      KvT::ComputerIntersectArcAndArc(c.cx1, c.cy1, c.r1, c.s1, c.e1, c.cx2, c.cy2, c.r2, c.s2, c.e2, x1, y1, x2, y2);
  const bool first = (bits & KvT::kFirstPointBits) == KvT::kFirstPointBits;
  const bool second = (bits & KvT::kSecondPointBits) == KvT::kSecondPointBits;
  ASSERT_EQ(int(first) + int(second), c.points) << "bits " << bits;
  auto onBoth = [&](double x, double y) {
    EXPECT_NEAR(std::hypot(x - c.cx1, y - c.cy1), c.r1, 1e-9 * c.r1);
    EXPECT_NEAR(std::hypot(x - c.cx2, y - c.cy2), c.r2, 1e-9 * c.r2);
  };
  if (first) onBoth(x1, y1);
  if (second) {
    onBoth(x2, y2);
    const double cross1 = (c.cx2 - c.cx1) * (y1 - c.cy1) - (c.cy2 - c.cy1) * (x1 - c.cx1);
    EXPECT_GT(cross1, 0) << "the first point is left of the way between the centres";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArcAndArc,
    testing::Values(ArcPair{"CirclesCross", 0, 0, 1, 0, 2 * pi, 1, 0, 1, 0, 2 * pi, 2},
                    ArcPair{"UpperHalfOnly", 0, 0, 1, 0, pi, 1, 0, 1, 0, 2 * pi, 1},
                    ArcPair{"AnglesBeyondOneTurn", 0, 0, 1, 4 * pi, 5 * pi, 1, 0, 1, -10 * pi, -8 * pi, 1},
                    ArcPair{"EndExactlyOnCrossing", 0, 0, 1, 0, pi / 3, 1, 0, 1, 0, 2 * pi, 1},
                    ArcPair{"OutsideTangency", 0, 0, 1, 0, 2 * pi, 3, 0, 2, 0, 2 * pi, 1},
                    ArcPair{"InsideTangency", 0, 0, 3, 0, 2 * pi, 1, 0, 2, 0, 2 * pi, 1},
                    ArcPair{"Apart", 0, 0, 1, 0, 2 * pi, 5, 0, 1, 0, 2 * pi, 0},
                    ArcPair{"Nested", 0, 0, 5, 0, 2 * pi, 1, 0, 1, 0, 2 * pi, 0},
                    ArcPair{"Concentric", 2, 2, 1, 0, 2 * pi, 2, 2, 1, 0, 2 * pi, 0},
                    ArcPair{"ZeroRadius", 0, 0, 0, 0, 2 * pi, 0, 0, 1, 0, 2 * pi, 0},
                    ArcPair{"NotANumber", 0, 0, 1, 0, NAN, 1, 0, 1, 0, 2 * pi, 0},
                    ArcPair{"TooLargeToSquare", 0, 0, 1e200, 0, 2 * pi, 1e200, 0, 1e200, 0, 2 * pi, 2},
                    ArcPair{"CentresTooFarApartToMeasure", -15.75, 1e300, 23.5, 0, 2 * pi, 1.7976931348623157e308,
                            1.7976931348623157e308, 1.5, 0, 2 * pi, 0}),
    [](const testing::TestParamInfo<ArcPair>& info) { return info.param.name; });

TEST(KvT, CirclesWhoseCentresMeetWithinTheToleranceDoNotCross) {
  // Equal circles whose centres are apart by rounding only (a denormal, a part in 1e12 of the radius) are one circle,
  // at every size, place and direction between the centres; a crossing there would lie near the centre.
  for (double size : {1e-6, 1e-3, 1.0, 1e3, 1e6})
    for (double place : {0.0, 1e6})
      for (double turn : {0.0, 1.0, 2.5})
        for (double apart : {3.7e-314, 1e-12 * size}) {
          SCOPED_TRACE(testing::Message()
                       << "size " << size << " at " << place << " turned " << turn << " apart " << apart);
          double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
          const double cx2 = place + apart * std::cos(turn), cy2 = place + apart * std::sin(turn);
          EXPECT_EQ(
              KvT::ComputerIntersectArcAndArc(place, place, size, 0, 2 * pi, cx2, cy2, size, 0, 2 * pi, x1, y1, x2, y2),
              0);
        }
}

TEST(KvT, NearlyCoincidentCirclesTouchOnBothCircles) {
  // Circles whose centres and radii differ by a few parts in 1e10 come within the tolerance of touching on the line of
  // centres; the point reported there lies on both, and not at the foot of their chord, r^2 / d away. First the
  // circles through three points each, two of which they share (-1.5e6, 3.175e7) and (0, 31.75), then that pair
  // scaled, moved and turned.
  struct Pair {
    double cx1, cy1, r1, cx2, cy2, r2;
  };
  std::vector<Pair> pairs = {{15875016.655187258, 16660450.518160025, 23012729.245635591, 15875016.66038217,
                              16660450.518405454, 23012729.249396913}};
  for (double size : {1e-6, 1e-3, 1.0, 1e3, 1e6})
    for (double place : {0.0, 1e6})
      for (double turn : {0.0, 1.0, 2.5})
        for (double rounder : {1.0, -1.0}) {
          // Differences of 1e-10 of the size drown in the roundings of coordinates much larger than the size.
          if (place > 1e3 * size) continue;
          // Apart by 2.26e-10 of the radius, radii differing by 1.63e-10: the nearest points are 6e-11 apart.
          const double apart = 2.26e-10 * size;
          pairs.push_back({place, place, size, place + apart * std::cos(turn), place + apart * std::sin(turn),
                           size * (1 + rounder * 1.63e-10)});
        }
  for (const Pair& c : pairs) {
    SCOPED_TRACE(testing::Message() << "circles about (" << c.cx1 << ", " << c.cy1 << ") radius " << c.r1 << " and ("
                                    << c.cx2 << ", " << c.cy2 << ") radius " << c.r2);
    double x[2] = {}, y[2] = {};
    const int bits = KvT::ComputerIntersectArcAndArc(c.cx1, c.cy1, c.r1, 0, 2 * pi, c.cx2, c.cy2, c.r2, 0, 2 * pi, x[0],
                                                     y[0], x[1], y[1]);
    ASSERT_NE(bits, 0);
    // The circles come within 2e-10 of their radius everywhere; a point on both lies within that of each, plus the
    // roundings of its coordinates.
    const double allowed = 2e-10 * c.r1 + 16 * std::numeric_limits<double>::epsilon() *
                                              (std::max(std::fabs(c.cx1), std::fabs(c.cy1)) + c.r1);
    for (int i = 0; i < 2; ++i) {
      const int found = i == 0 ? KvT::kFirstPointBits : KvT::kSecondPointBits;
      if ((bits & found) != found) continue;
      EXPECT_NEAR(std::hypot(x[i] - c.cx1, y[i] - c.cy1), c.r1, allowed);
      EXPECT_NEAR(std::hypot(x[i] - c.cx2, y[i] - c.cy2), c.r2, allowed);
    }
  }
}

TEST(KvT, ArcEndPointsCountWithinTheirTolerance) {
  // The crossing of the unit circles about (0,0) and (1,0) at 60 degrees, with the arc ending just short of it.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  EXPECT_NE(KvT::ComputerIntersectArcAndArc(0, 0, 1, 0, pi / 3 - 5e-11, 1, 0, 1, 0, 2 * pi, x1, y1, x2, y2), 0);
  EXPECT_EQ(KvT::ComputerIntersectArcAndArc(0, 0, 1, 0, pi / 3 - 1e-6, 1, 0, 1, 0, 2 * pi, x1, y1, x2, y2), 0);
}

TEST(KvDebug, AnEntryIsOneLineWithFileLineAndMessage) {
  const ScopedDiagnosticCapture capture;
  const GkString file = KvDebug::ProcFilePath("/some/folder/ZqGeLinearEnt2d.cpp");
  EXPECT_EQ(file, GkString(L"ZqGeLinearEnt2d.cpp"));
  Kv::BugObj().OutInfoBegin(L"File:%ls,Line:%d", file.c_str(), 42);
  Kv::BugObj().OutInfoEnd(L"bulge %lf", 0.5);
  kvDebugOutput("ZqGeMatrix3d::invert error");
  EXPECT_THAT(capture.lines(),
              testing::ElementsAre("File:ZqGeLinearEnt2d.cpp,Line:42 bulge 0.500000", "ZqGeMatrix3d::invert error"));
}

TEST(GkString, RoundTripsUtf8AndReplacesMalformedBytes) {
  const std::string text = "Kreis \xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80";
  EXPECT_EQ(GkString::fromUtf8(text).toUtf8(), text);
  EXPECT_EQ(GkString::fromUtf8("a\xFF"
                               "b")
                .toUtf8(),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(GkString::fromUtf8("\xE2\x82").toUtf8(), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(GkString::format(L"%ls-%d-%s", L"x", 7, "y"), GkString(L"x-7-y"));
}

TEST(GkModule, RegistersEachNameOnce) {
  gkRegisterModule("Other");
  gkRegisterModule("Other");
  const std::vector<std::string> modules = gkRegisteredModules();
  EXPECT_EQ(std::count(modules.begin(), modules.end(), "Other"), 1);
  gkUnregisterModule("Other");
  EXPECT_THAT(gkRegisteredModules(), testing::Not(testing::Contains("Other")));
}
