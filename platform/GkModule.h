#pragma once

#include <string>
#include <vector>

/// The host's list of loaded extension modules. A module registers itself when it is loaded and removes itself when
/// it is unloaded; registering a name twice keeps one entry.
void gkRegisterModule(const char* name);
void gkUnregisterModule(const char* name);
/// The names registered now, in the order of registration.
std::vector<std::string> gkRegisteredModules();
