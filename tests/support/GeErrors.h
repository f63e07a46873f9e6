#pragma once

#include <KvGe/GkError.h>

#include <string>

#include "foundation/context/GkGeContext.h"

// Helpers for tests of kernel errors: what an action throws, and a scoped replacement of the error function.

namespace kvge_test {

/// The code of the GkError that `action` throws, or -1 when it throws nothing.
template <class Action>
int ErrorCodeOf(Action&& action) {
  try {
    action();
  } catch (const GkError& error) {
    return error.code();
  }
  return -1;
}

/// The description of the not-implemented error that `action` throws ("Not implemented method ... for Ge type
/// ..."), or "" when it throws no such error.
template <class Action>
std::string NotImplementedMessageOf(Action&& action) {
  try {
    action();
  } catch (const GkError_GeNotImplemted& error) {
    return error.what();
  } catch (const GkError&) {
  }
  return "";
}

/// Installs an error function for the scope, restoring the previous one afterwards.
class ScopedErrorFunction {
 public:
  explicit ScopedErrorFunction(GkGeContext::ErrorFunction function) : saved_(GkGeContext::gErrorFunc) {
    GkGeContext::gErrorFunc = function;
  }
  ScopedErrorFunction(const ScopedErrorFunction&) = delete;
  ScopedErrorFunction& operator=(const ScopedErrorFunction&) = delete;
  ~ScopedErrorFunction() { GkGeContext::gErrorFunc = saved_; }

 private:
  GkGeContext::ErrorFunction saved_;
};

/// An error function that records the last code and returns.
inline int gLastReturnedErrorCode = 0;
inline void RecordAndReturn(int code) { gLastReturnedErrorCode = code; }

}  // namespace kvge_test

using kvge_test::ErrorCodeOf;
using kvge_test::NotImplementedMessageOf;
using kvge_test::ScopedErrorFunction;
