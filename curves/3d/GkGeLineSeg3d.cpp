/*
 * Constructs segment handles, each around a newly allocated implementation object.
 */
#include "curves/3d/GkGeLineSeg3d.h"

GkGeLineSeg3d::GkGeLineSeg3d() : GkGeLinearEnt3d(new GkGeLineSeg3dImpl) {}

GkGeLineSeg3d::GkGeLineSeg3d(const GkGePoint3d& start, const GkGePoint3d& end)
    : GkGeLinearEnt3d(new GkGeLineSeg3dImpl(start, end)) {}
