#pragma once

#include <cstdint>

/// The result of every engine operation that can fail. The engine raises no exceptions of its own: a caller
/// tests the status (0 is success) and reads the out-parameters only on success.
using GeoStatus = std::int32_t;

/// Success.
inline constexpr GeoStatus kGeoOk = 0;
/// An allocation yielded nothing.
inline constexpr GeoStatus kGeoOutOfMemory = 2;
/// The operation does not apply to this object, or an argument is invalid or singular.
inline constexpr GeoStatus kGeoInvalid = -1;
/// No result exists: no end point, no intersection, parallel lines, a rejected parameter.
inline constexpr GeoStatus kGeoNoResult = 14;
/// Bad input: parameters out of order, a parameter beyond 1e30, arrays of mismatched size.
inline constexpr GeoStatus kGeoBadInput = 2100;
/// Too many knots for a knot vector.
inline constexpr GeoStatus kGeoKnotOverflow = 2101;
/// A knot request that the knot vector cannot meet.
inline constexpr GeoStatus kGeoBadKnotVector = 2102;
/// Degenerate geometry: a vector of zero length where a direction is needed.
inline constexpr GeoStatus kGeoDegenerate = 2103;
/// A quantity that must not vanish does: a determinant, a pivot, a derivative.
inline constexpr GeoStatus kGeoNearZero = 2104;
/// A result outside its valid range.
inline constexpr GeoStatus kGeoOutOfRange = 2105;

/// The engine's stand-in for infinity: a parameter or coordinate of this magnitude or more is not a point.
inline constexpr double kGeoInfinity = 1e30;
