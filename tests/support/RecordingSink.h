#pragma once

// A point sink that keeps what a tessellation or an end-point emission feeds it, for tests of curves.

#include <KvGe/ZqGePoint3d.h>

#include <vector>

#include "engine/core/CCache.h"

namespace kvge_test {

class RecordingSink : public CCache {
 public:
  using CCache::AddPoint;
  /// `omitsStart`: whether the sink asks to be spared the first point of each piece.
  explicit RecordingSink(bool omitsStart = false) : omitsStart_(omitsStart) {}
  GeoStatus AddPoint(const ZqGePoint3d& point, double t) override {
    points.push_back(point);
    params.push_back(t);
    return kGeoOk;
  }
  bool OmitsStart() const override { return omitsStart_; }

  std::vector<ZqGePoint3d> points;
  std::vector<double> params;

 private:
  bool omitsStart_;
};

}  // namespace kvge_test
