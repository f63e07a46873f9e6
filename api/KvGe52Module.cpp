// The library's lifetime: what is built when it is loaded and taken down when it is unloaded, in one place so that
// the order is plain. Constants that other constants need are built before them and taken down after them.
#include "api/WqGePlaneConstants.h"
#include "curves/2d/GkGeLine2d.h"
#include "intersect/GkGeCurvePairs3d.h"
#include "platform/GkModule.h"

namespace {

constexpr const char* kModuleName = "KvGe52";

struct LibraryLifetime {
  LibraryLifetime() {
    GkGeLine2dAxes::make();
    WqGePlaneConstants::make();
    GkGeCurvePairs3d::install();
    gkRegisterModule(kModuleName);
  }
  ~LibraryLifetime() {
    gkUnregisterModule(kModuleName);
    GkGeCurvePairs3d::uninstall();
    WqGePlaneConstants::destroy();
    GkGeLine2dAxes::destroy();
  }
};

const LibraryLifetime gLifetime;

}  // namespace
