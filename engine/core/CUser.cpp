/*
 * Holds the single hook object that GetUser hands out by reference.
 */
#include "engine/core/CUser.h"

namespace {

constinit CUser gUser;

}  // namespace

CUser& GetUser() { return gUser; }
