/*
 * Wraps an index by remainder, lifting negative results: size 5 takes -7 to -2, then 3.
 */
#include "engine/algebra/CRealSqArray.h"

int CRealSqArray::WrapIndex(int i) const {
  const int n = Size();
  i %= n;
  return i < 0 ? i + n : i;
}
