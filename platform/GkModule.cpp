#include "platform/GkModule.h"

#include <algorithm>
#include <mutex>

namespace {
std::mutex gModulesLock;
// Built on first use and never destroyed, so that registration works in any order of start-up and shut-down.
std::vector<std::string>& modules() {
  static auto* list = new std::vector<std::string>;
  return *list;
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
