#pragma once

// The whole exported interface of the geometry library.

#include <KvGe/GkError.h>
#include <KvGe/KvGeExport.h>
#include <KvGe/ZqArray.h>
#include <KvGe/ZqGe.h>
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGeInterval.h>
#include <KvGe/ZqGeKnotVector.h>
#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGeMatrix3d.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeScale3d.h>
#include <KvGe/ZqGeTol.h>
#include <KvGe/ZqGeVector2d.h>
#include <KvGe/ZqGeVector3d.h>
