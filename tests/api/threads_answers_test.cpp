// Eight threads at once give the same answers as one thread alone, bit for bit: successes, refusals and kernel errors
// alike, for curves made and destroyed on one thread and for curves made on one thread and queried and destroyed on
// another. Whatever the library shares between threads (its object pools, the spline library's state, the context)
// must not leak from one call into another.

#include <KvGe/KvGe.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kTasks = 64;

using Answers = std::vector<std::uint64_t>;

void put(Answers& answers, double v) { answers.push_back(std::bit_cast<std::uint64_t>(v)); }
void put(Answers& answers, const ZqGePoint2d& p) { put(answers, p.x), put(answers, p.y); }
void put(Answers& answers, const ZqGeVector2d& v) { put(answers, v.x), put(answers, v.y); }

// The curves of one task, all from its index: a wavy closed outline, a spline fitted through its vertices, an arc.
struct Curves {
  ZqGePolyline2d outline;
  ZqGeNurbCurve2d spline;
  ZqGeCircArc2d arc;
};

std::unique_ptr<Curves> make(int task) {
  ZqArray<ZqGePoint2d> vertices;
  ZqGeKnotVector bulges;
  const int count = 6 + task % 7;
  const double radius = 1 + task;
  for (int i = 0; i < count; ++i) {
    const double angle = 2 * std::numbers::pi * i / count;
    const double r = radius * (1 + 0.2 * std::sin(3 * angle + task));
    vertices.append(ZqGePoint2d(r * std::cos(angle), r * std::sin(angle)));
    bulges.append(i % 3 == 0 ? 0.1 * (task % 5 - 2) : 0.0);
  }
  ZqArray<ZqGePoint2d> fitPoints = vertices;
  vertices.append(vertices[0]);
  bulges.append(0.0);
  auto curves = std::make_unique<Curves>(Curves{
      ZqGePolyline2d(bulges, vertices), ZqGeNurbCurve2d(),
      ZqGeCircArc2d(ZqGePoint2d(task, -task), radius, 0.1 * task, 2 + 0.1 * task, ZqGeVector2d(1, 1), task % 2)});
  curves->spline.setFitData(fitPoints, ZqGeVector2d(), ZqGeVector2d(), ZqGeTol(), task % 2 == 0, true);
  return curves;
}

void queries(const ZqGeCurve2d& curve, int task, Answers& answers) {
  bool ok = false;
  ZqGeInterval interval;
  curve.getInterval(interval);
  put(answers, interval.lowerBound());
  put(answers, interval.upperBound());
  // Inside the interval, then far outside it, where some queries refuse.
  for (const double t : {interval.lowerBound() + 0.37 * (interval.upperBound() - interval.lowerBound()), 1e9}) {
    put(answers, curve.evalPoint(t, &ok));
    put(answers, ok);
    put(answers, curve.distanceOfParam(t, &ok));
    put(answers, ok);
    put(answers, curve.getFirstDeriv(t, &ok));
    put(answers, ok);
  }
  const ZqGePoint2d q(0.3 * task, 1.7);
  put(answers, curve.closestPointTo(q, ZqGeContext::gTol, &ok));
  put(answers, ok);
  put(answers, curve.paramOf(q, ZqGeContext::gTol, &ok));
  put(answers, ok);
  put(answers, curve.distanceTo(q, ZqGeContext::gTol, &ok));
  put(answers, ok);
  put(answers, curve.paramOfDis(0.5 * task, &ok));
  put(answers, ok);
  // A point that is not a number is refused.
  put(answers, curve.closestPointTo(ZqGePoint2d(std::nan(""), 0), ZqGeContext::gTol, &ok));
  put(answers, ok);
  ZqArray<ZqGePoint2d> samples;
  ZqArray<double> params;
  curve.InnerGetSamplePoints(0.01 * (1 + task), samples, params);
  for (const ZqGePoint2d& p : samples) put(answers, p);
  for (double p : params) put(answers, p);
}

void polylines(const std::vector<ZqGePolyline2d*>& results, Answers& answers) {
  put(answers, double(results.size()));
  for (const ZqGePolyline2d* result : results) {
    ZqArray<ZqGePoint2d> vertices;
    ZqArray<double> bulges;
    result->GetData(vertices, bulges);
    for (const ZqGePoint2d& v : vertices) put(answers, v);
    for (double b : bulges) put(answers, b);
    delete result;
  }
}

// The answers of one task's curves: queries, offsets and splits (a refused one among them), a spline definition that
// the kernel refuses, and a transform.
Answers answersOf(const Curves& curves, int task) {
  Answers answers;
  for (const ZqGeCurve2d* curve :
       {static_cast<const ZqGeCurve2d*>(&curves.outline), static_cast<const ZqGeCurve2d*>(&curves.spline),
        static_cast<const ZqGeCurve2d*>(&curves.arc)})
    queries(*curve, task, answers);

  ZqGePolyline2d outline(curves.outline);
  std::vector<ZqGePolyline2d*> results;
  put(answers, outline.GetOffsetCurves(0.1 * (1 + task % 4), ZqGePoint3d(0, 0, 0), results, task % 2 == 1));
  polylines(results, answers);
  results.clear();
  put(answers, outline.GetOffsetCurves(std::numeric_limits<double>::infinity(), ZqGePoint3d(0, 0, 0), results, false));
  polylines(results, answers);
  results.clear();
  ZqArray<double> params;
  params.append(0.5 + task % 3);
  params.append(task % 2 == 0 ? 1.25 : -1.0);  // below 0: refused
  put(answers, outline.GetSplitCurves(params, results));
  polylines(results, answers);

  ZqGeNurbCurve2d spline(curves.spline);
  ZqArray<double> decreasing;
  for (double k : {3.0, 2.0, 1.0, 0.0}) decreasing.append(k);
  ZqArray<ZqGePoint2d> two;
  two.append(ZqGePoint2d(0, 0));
  two.append(ZqGePoint2d(1, task));
  try {
    spline.set(1, decreasing, two, ZqArray<double>(), false);
    put(answers, -1.0);
  } catch (const GkError& error) {
    put(answers, error.code());
  }
  spline.transformBy(ZqGeMatrix2d::rotation(0.1 * task, ZqGePoint2d(1, 2)));
  int degree = 0;
  bool rational = false, periodic = false;
  ZqArray<double> knots, weights;
  ZqArray<ZqGePoint2d> controlPoints;
  double knotTolerance = 0;
  spline.getDefinitionData(degree, rational, periodic, knots, controlPoints, weights, knotTolerance);
  for (const ZqGePoint2d& p : controlPoints) put(answers, p);
  for (double k : knots) put(answers, k);
  return answers;
}

Answers answersOfTask(int task) { return answersOf(*make(task), task); }

// Curves handed from the thread that made them to the one that queries and destroys them.
class Mailbox {
 public:
  void post(int task, std::unique_ptr<Curves> curves) {
    const std::lock_guard guard(lock_);
    letters_.push_back({task, std::move(curves)});
    arrived_.notify_one();
  }
  std::pair<int, std::unique_ptr<Curves>> take() {
    std::unique_lock guard(lock_);
    arrived_.wait(guard, [&] { return !letters_.empty(); });
    auto letter = std::move(letters_.front());
    letters_.pop_front();
    return letter;
  }

 private:
  std::mutex lock_;
  std::condition_variable arrived_;
  std::deque<std::pair<int, std::unique_ptr<Curves>>> letters_;
};

class ThreadAnswers : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (int task = 0; task < kTasks; ++task) alone_.push_back(answersOfTask(task));
  }
  static inline std::vector<Answers> alone_;
};

TEST_F(ThreadAnswers, EightThreadsAnswerAsOneBitForBit) {
  std::vector<std::vector<Answers>> together(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // Every thread runs every task, each starting at its own, so that different tasks overlap.
      for (int i = 0; i < kTasks; ++i) together[t].push_back(answersOfTask((t * kTasks / kThreads + i) % kTasks));
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kTasks; ++i) {
      const int task = (t * kTasks / kThreads + i) % kTasks;
      EXPECT_EQ(together[t][i], alone_[task]) << "thread " << t << ", task " << task;
    }
}

TEST_F(ThreadAnswers, CurvesMadeOnOneThreadAnswerAndDieOnAnother) {
  std::vector<Mailbox> mailboxes(kThreads);
  std::vector<std::vector<std::pair<int, Answers>>> received(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      Mailbox& next = mailboxes[(t + 1) % kThreads];
      for (int task = t; task < kTasks; task += kThreads) {
        next.post(task, make(task));
        // Take what the previous thread made (it sends as many as this one), answer with it and destroy it here.
        auto [from, curves] = mailboxes[t].take();
        received[t].push_back({from, answersOf(*curves, from)});
        curves.reset();
      }
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(received[t].size(), std::size_t(kTasks / kThreads));
    for (const auto& [task, answers] : received[t]) EXPECT_EQ(answers, alone_[task]) << "thread " << t;
  }
}

}  // namespace
