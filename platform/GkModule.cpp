#include "platform/GkModule.h"

#include <algorithm>
#include <mutex>

namespace {
std::mutex gModulesLock;
// Made when a module first registers, so that it is taken down only after whatever registered it: a list at namespace
// scope would be taken down in the order that the linker gives the files, which may come before the modules' own
// shut-down. Unlike a list made on the heap, unloading the library frees it.
std::vector<std::string>& modules() {
  static std::vector<std::string> list;
  return list;
}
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
