#pragma once

// The whole exported interface of the geometry library.

#include <KvGe/GkError.h>
#include <KvGe/KvGeExport.h>
#include <KvGe/ZqArray.h>
#include <KvGe/ZqGe.h>
#include <KvGe/ZqGeBoundBlock2d.h>
#include <KvGe/ZqGeCircArc2d.h>
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGeCurve2d.h>
#include <KvGe/ZqGeEllipArc2d.h>
#include <KvGe/ZqGeEntity2d.h>
#include <KvGe/ZqGeEntity2dImp.h>
#include <KvGe/ZqGeEntity3d.h>
#include <KvGe/ZqGeInterval.h>
#include <KvGe/ZqGeKnotVector.h>
#include <KvGe/ZqGeLine2d.h>
#include <KvGe/ZqGeLine3d.h>
#include <KvGe/ZqGeLineSeg2d.h>
#include <KvGe/ZqGeLinearEnt2d.h>
#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGeMatrix3d.h>
#include <KvGe/ZqGeNurbCurve2d.h>
#include <KvGe/ZqGePlanarEnt.h>
#include <KvGe/ZqGePlane.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGePolyline2d.h>
#include <KvGe/ZqGeRay2d.h>
#include <KvGe/ZqGeScale3d.h>
#include <KvGe/ZqGeSplineEnt2d.h>
#include <KvGe/ZqGeSurface.h>
#include <KvGe/ZqGeTol.h>
#include <KvGe/ZqGeVector2d.h>
#include <KvGe/ZqGeVector3d.h>
