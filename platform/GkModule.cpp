#include "platform/GkModule.h"

#include <algorithm>
#include <mutex>

namespace {
std::mutex gModulesLock;
// Constant-initialised, so that it is there before any start-up code runs and is taken down only after all shut-down
// code has run; unlike a list made on the heap, unloading the library frees it.
constinit std::vector<std::string> gModules;
std::vector<std::string>& modules() { return gModules; }
}  // namespace

void gkRegisterModule(const char* name) {
  const std::lock_guard guard(gModulesLock);
  auto& list = modules();
  if (std::find(list.begin(), list.end(), name) == list.end()) list.emplace_back(name);
}

void gkUnregisterModule(const char* name) {
  const std::lock_guard guard(gModulesLock);
  auto& list = modules();
  list.erase(std::remove(list.begin(), list.end(), name), list.end());
}

std::vector<std::string> gkRegisteredModules() {
  const std::lock_guard guard(gModulesLock);
  return modules();
}
