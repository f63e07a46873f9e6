#pragma once

#include "engine/core/CGeoObject.h"

/// A hook object for the host application. It has no operations; the self-intersection search asks for it
/// once per outer step (a place where a host could poll for cancellation) and does nothing with it.
class CUser : public CGeoObject {
 public:
  ~CUser() override = default;
};

/// The global hook object. Constant-initialised; never changed.
CUser& GetUser();
