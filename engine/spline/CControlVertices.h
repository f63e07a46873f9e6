#pragma once

#include <vector>

#include "engine/algebra/CMatrix.h"
#include "engine/core/CGeoObject.h"
#include "engine/spline/CVertex.h"

class CControlPoints;
class CKnots;
class CRealArray;

/// The control vertices of a spline as plain vectors: three values each for a non-rational curve, four (the
/// homogeneous point and its weight) for a rational one. Knot refinement works on them.
class CControlVertices : public CGeoObject {
 public:
  CControlVertices() = default;
  /// The stored control points, with the weights as fourth values when `weights` is given (the points are then
  /// taken as already multiplied by their weights).
  CControlVertices(const CControlPoints& points, const CRealArray* weights);
  ~CControlVertices() override = default;

  int Count() const { return static_cast<int>(vertices_.size()); }
  /// Vertex i, the index taken modulo the count (the array must not be empty).
  const CVertex& At(int i) const;
  void Add(const CVertex& vertex) { vertices_.push_back(vertex); }

  /// The vertices of the refined spline: vertex i is the sum over the row's k coefficients of alpha_c times
  /// vertex a + c - 1, a being the row's index column. Indices outside the array wrap around, which is what a
  /// periodic spline's first and last rows need.
  CControlVertices Refined(const CMatrix& matrix) const;

 private:
  std::vector<CVertex> vertices_;
};

/// The knot-refinement coefficients from the knots `oldKnots` to the finer `newKnots` of a spline of order `order`
/// (degree + 1), by the Oslo recurrence: one row per stored new knot, k + 1 columns. Column 0 holds the index of the
/// first old control vertex involved (possibly negative for a periodic spline), columns 1 .. k the coefficients.
/// A new knot that lies in no old span gives a row of zeros.
CMatrix KnotRefinementMatrix(const CKnots& oldKnots, const CKnots& newKnots, int order);
