/*
 * Turns control points into plain vectors and moves them onto a finer knot vector.
 * KnotRefinementMatrix writes one row per new knot and Refined forms the weighted sums. The two
 * share a row layout, first old index and then coefficients, and At folds indices back into the
 * array.
 */
#include "engine/spline/CControlVertices.h"

#include <cmath>

#include "engine/core/CRealArray.h"
#include "engine/spline/C3Vertex.h"
#include "engine/spline/C4Vertex.h"
#include "engine/spline/CControlPoints.h"
#include "engine/spline/CKnots.h"

CControlVertices::CControlVertices(const CControlPoints& points, const CRealArray* weights) {
  vertices_.reserve(static_cast<std::size_t>(points.Count()));
  for (int i = 0; i < points.Count(); ++i) {
    if (weights)
      vertices_.push_back(C4Vertex(points.GetAt(i), (*weights)[i]));
    else
      vertices_.push_back(C3Vertex(points.GetAt(i)));
  }
}

const CVertex& CControlVertices::At(int i) const {
  const int n = Count();
  // The remainder keeps the sign of `i`: with 5 vertices, -2 stays -2 and becomes 3 below.
  i %= n;
  return vertices_[static_cast<std::size_t>(i < 0 ? i + n : i)];
}

CControlVertices CControlVertices::Refined(const CMatrix& matrix) const {
  CControlVertices result;
  const int values = vertices_.empty() ? 0 : vertices_.front().Count();
  const int k = matrix.Columns() - 1;
  result.vertices_.reserve(static_cast<std::size_t>(matrix.Rows()));
  for (int i = 0; i < matrix.Rows(); ++i) {
    CVertex vertex(values);
    // The index travels as a double in column 0, so it is rounded back and may be negative.
    const int a = static_cast<int>(std::lround(matrix.At(i, 0)));
    for (int c = 1; c <= k && !vertices_.empty(); ++c) {
      const double alpha = matrix.At(i, c);
      if (alpha != 0.0) vertex.AddInPlace(At(a + c - 1).Scaled(alpha));
    }
    result.vertices_.push_back(vertex);
  }
  return result;
}

CMatrix KnotRefinementMatrix(const CKnots& oldKnots, const CKnots& newKnots, int order) {
  const int k = order;
  const int rows = newKnots.Count();
  const int n = oldKnots.Count();
  CMatrix matrix(rows, k + 1, 0.0);
  auto tau = [&oldKnots](int j) { return oldKnots.KnotAt(j); };
  auto ratio = [](double a, double b) { return b != 0.0 ? a / b : 0.0; };
  for (int i = 0; i < rows; ++i) {
    const double ti = newKnots.KnotAt(i);
    int mu = -1;
    // The half-open test skips empty spans, so at a repeated knot `mu` is the last of its run.
    for (int j = 0; j < n && mu < 0; ++j)
      if (tau(j) <= ti && ti < tau(j + 1)) mu = j;
    if (mu < 0) continue;
    const int a = mu - k + 1;
    matrix.At(i, 0) = a;
    matrix.At(i, k) = 1.0;
    for (int r = 2; r <= k; ++r) {
      const double t = newKnots.KnotAt(i + r - 1);
      // Ascending `cc` lets the row be updated in place, since column cc + 1 still holds the value
      // of the previous order. With order 2, old knots 0 and 1, ti = 0 and next new knot 0.5, both
      // coefficients become 0.5.
      for (int cc = 1; cc <= k; ++cc) {
        const int c = a + cc - 1;
        double alpha = ratio(t - tau(c), tau(c + r - 1) - tau(c)) * matrix.At(i, cc);
        if (cc < k) alpha += ratio(tau(c + r) - t, tau(c + r) - tau(c + 1)) * matrix.At(i, cc + 1);
        matrix.At(i, cc) = alpha;
      }
    }
  }
  return matrix;
}
