#pragma once

#include "platform/GkRxObject.h"
#include "platform/GkString.h"

/// The standard text of a kernel error code ("Not implemented" for 3); "Unknown error" for any other code.
const wchar_t* gkErrorText(int code) noexcept;

/// Describes one error: its code and its text. Errors hold their context by reference count.
class GkErrorContext : public GkRxObject {
 public:
  virtual GkString description() const = 0;
  virtual int code() const noexcept = 0;

 protected:
  /// A context that this one refines; the kernel chains none.
  GkErrorContext* previous_ = nullptr;
};

/// The context of an error that carries nothing but its code.
class GkCodeErrorContext : public GkErrorContext {
 public:
  explicit GkCodeErrorContext(int code) noexcept : code_(code) {}
  GkString description() const override { return GkString(gkErrorText(code_)); }
  int code() const noexcept override { return code_; }

 private:
  int code_;
};
