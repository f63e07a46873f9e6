/*
 * Builds the handle around a new implementation that measures the segments.
 */
#include "curves/3d/GkGePolyline3d.h"

GkGePolyline3d::GkGePolyline3d(const GkArray<GkGePoint3d>& vertices) : GkGeCurve3d(new GkGePolyline3dImpl(vertices)) {}
