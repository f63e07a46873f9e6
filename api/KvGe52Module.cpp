// The library's lifetime: what is built when it is loaded and taken down when it is unloaded, in one place so that
// the order is plain. Constants that other constants need are built before them and taken down after them.
#include "platform/GkModule.h"

namespace {

constexpr const char* kModuleName = "KvGe52";

struct ModuleRegistration {
  ModuleRegistration() { gkRegisterModule(kModuleName); }
  ~ModuleRegistration() { gkUnregisterModule(kModuleName); }
};

const ModuleRegistration gRegistration;

}  // namespace
