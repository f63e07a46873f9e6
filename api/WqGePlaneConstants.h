#pragma once

// Builds and takes down the library's constant 3D entities, in their order: the kernel's coordinate planes, the
// kernel's 3D axes, then the exported coordinate planes, which stand on the kernel's. Called from the library's
// start-up and shut-down; `make` after `make`, or `destroy` without `make`, does nothing. `destroy` takes down the
// kernel's constants only; the exported planes end with their own destructors.
#include <KvGe/ZqGePlane.h>

class WqGePlaneConstants {
 public:
  static void make();
  static void destroy() noexcept;

 private:
  friend class ZqGePlane;
  // Empty until `make` gives them their holders.
  static ZqGePlane xyPlane_;
  static ZqGePlane yzPlane_;
  static ZqGePlane zxPlane_;
};
