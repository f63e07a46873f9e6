#include "curves/3d/GkGeChainMeeting3d.h"

#include <algorithm>

#include "curves/3d/GkGeLineSeg3dImpl.h"
#include "foundation/values/Box2dExtents.h"

namespace {

// A leaf of the tree holds at most this many chords: testing them one by one costs less than splitting further.
constexpr int kLeafChords = 8;
// Two chains run together over at least this many points in a row; two points may be a touch between crossings.
constexpr int kLeastOverlapPoints = 3;

// The chords of a chain in a tree of boxes: each node holds the box of its chords, its children halve them.
class ChordTree {
 public:
  explicit ChordTree(const GkArray<GkGePoint3d>& chain) : chain_(chain) {
    nodes_.reserve(2 * static_cast<std::size_t>(chain.length() / kLeafChords + 1));
    build(1, chain.length());
  }

  /// Calls `visit(j)` for every chord j (from point j - 1 to point j) whose box comes within `reach` of the box
  /// [low, high]; stops and answers true as soon as a call answers true.
  template <class Visit>
  bool anyNear(const GkGePoint3d& low, const GkGePoint3d& high, double reach, Visit&& visit) const {
    std::vector<int> pending{0};
    while (!pending.empty()) {
      const Node& node = nodes_[pending.back()];
      pending.pop_back();
      if (!boxesMeet(node.low, node.high, low, high, reach)) continue;
      if (node.left < 0) {
        for (int j = node.first; j < node.end; ++j)
          if (visit(j)) return true;
        continue;
      }
      pending.push_back(node.right);
      pending.push_back(node.left);
    }
    return false;
  }

 private:
  struct Node {
    GkGePoint3d low, high;
    int first, end;  // the chords [first, end)
    int left = -1, right = -1;
  };

  static bool boxesMeet(const GkGePoint3d& aLow, const GkGePoint3d& aHigh, const GkGePoint3d& bLow,
                        const GkGePoint3d& bHigh, double reach) {
    return !(aLow.x > bHigh.x + reach || bLow.x > aHigh.x + reach || aLow.y > bHigh.y + reach ||
             bLow.y > aHigh.y + reach || aLow.z > bHigh.z + reach || bLow.z > aHigh.z + reach);
  }

  int build(int first, int end) {
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back({chain_[first - 1], chain_[first - 1], first, end});
    if (end - first > kLeafChords) {
      const int middle = first + (end - first) / 2;
      const int left = build(first, middle);
      const int right = build(middle, end);
      Node& node = nodes_[index];
      node.left = left;
      node.right = right;
      node.low = nodes_[left].low;
      node.high = nodes_[left].high;
      extendMinMaxBox3d(node.low, node.high, nodes_[right].low);
      extendMinMaxBox3d(node.low, node.high, nodes_[right].high);
    } else {
      Node& node = nodes_[index];
      for (int j = first; j < end; ++j) extendMinMaxBox3d(node.low, node.high, chain_[j]);
    }
    return index;
  }

  const GkArray<GkGePoint3d>& chain_;
  std::vector<Node> nodes_;
};

// Which points of `first` lie within `band` of a chord of `second`.
std::vector<bool> pointsNear(const GkArray<GkGePoint3d>& first, const GkArray<GkGePoint3d>& second,
                             const ChordTree& tree, double band) {
  std::vector<bool> near(first.length());
  const GkGeTol exact(0.0, 0.0);
  for (int i = 0; i < first.length(); ++i) {
    const GkGePoint3d& p = first[i];
    near[i] = tree.anyNear(p, p, band, [&](int j) {
      return GkGeLineSeg3dImpl(second[j - 1], second[j]).closestPointTo(p, exact).distanceTo(p) <= band;
    });
  }
  return near;
}

// The runs of at least kLeastOverlapPoints near points.
std::vector<ChainOverlap> runsOf(const std::vector<bool>& near) {
  std::vector<ChainOverlap> runs;
  const int n = static_cast<int>(near.size());
  for (int i = 0; i < n;) {
    if (!near[i]) {
      ++i;
      continue;
    }
    int last = i;
    while (last + 1 < n && near[last + 1]) ++last;
    if (last - i + 1 >= kLeastOverlapPoints) runs.push_back({i, last});
    i = last + 1;
  }
  return runs;
}

// The crossings of the chords of `first` that do not lie within a run with the chords of `second`, in the order of
// `first`; those at a run's ends, and repeats within tol (at a point shared by two chords), are left out.
std::vector<ChainCrossing> crossingsOutside(const GkArray<GkGePoint3d>& first, const GkArray<GkGePoint3d>& second,
                                            const ChordTree& tree, const std::vector<ChainOverlap>& runs,
                                            const GkGeTol& tol) {
  std::vector<int> runOf(first.length(), -1);
  for (int r = 0; r < static_cast<int>(runs.size()); ++r)
    for (int i = runs[r].first; i <= runs[r].last; ++i) runOf[i] = r;
  std::vector<ChainCrossing> crossings;
  for (int i = 1; i < first.length(); ++i) {
    if (runOf[i - 1] >= 0 && runOf[i - 1] == runOf[i]) continue;  // inside a run
    const GkGeLineSeg3dImpl chord(first[i - 1], first[i]);
    GkGePoint3d low = first[i - 1];
    GkGePoint3d high = first[i - 1];
    extendMinMaxBox3d(low, high, first[i]);
    tree.anyNear(low, high, tol.equalPoint(), [&](int j) {
      GkGePoint3d crossing;
      if (!chord.intersectWith(GkGeLineSeg3dImpl(second[j - 1], second[j]), crossing, tol)) return false;
      const bool atRunEnd = (runOf[i - 1] >= 0 && crossing.isEqualTo(first[i - 1], tol)) ||
                            (runOf[i] >= 0 && crossing.isEqualTo(first[i], tol));
      if (atRunEnd) return false;
      const double length = first[i - 1].distanceTo(first[i]);
      crossings.push_back({crossing, i, length > 0.0 ? first[i - 1].distanceTo(crossing) / length : 0.0});
      return false;
    });
  }
  std::sort(crossings.begin(), crossings.end(), [](const ChainCrossing& a, const ChainCrossing& b) {
    return a.chord != b.chord ? a.chord < b.chord : a.fraction < b.fraction;
  });
  std::vector<ChainCrossing> distinct;
  for (const ChainCrossing& crossing : crossings)
    if (distinct.empty() || !distinct.back().point.isEqualTo(crossing.point, tol)) distinct.push_back(crossing);
  return distinct;
}

}  // namespace

ChainMeeting meetChains(const GkArray<GkGePoint3d>& first, const GkArray<GkGePoint3d>& second, double band,
                        const GkGeTol& tol) {
  const ChordTree tree(second);
  ChainMeeting meeting;
  meeting.overlaps = runsOf(pointsNear(first, second, tree, band));
  meeting.crossings = crossingsOutside(first, second, tree, meeting.overlaps, tol);
  return meeting;
}
