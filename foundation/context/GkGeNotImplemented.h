#pragma once

#include <utility>

#include "platform/GkErrorContext.h"

/// The context of a not-implemented error: its message names the method and the entity type, and begins with "%s",
/// which the description fills with the standard text of code 3.
class GkGeNotImplementedAtErrorContext : public GkErrorContext {
 public:
  explicit GkGeNotImplementedAtErrorContext(GkString message) : message_(std::move(message)) {}
  const GkString& message() const noexcept { return message_; }
  GkString description() const override;
  int code() const noexcept override;

 private:
  GkString message_;
};

/// Reports that `method` ("Class::method", naming the class where the missing operation stands) has no
/// implementation for the entity type `entityType`: the error function is called with code 3, and its error becomes
/// `GkError_GeNotImplemted`; an error of any other code passes unchanged. Returns only when the error function
/// returns, and then the caller returns at once with zero, false or null.
void geNotImplemented(const char* method, int entityType);

/// The whole of a not-implemented operation, `return geNotImplemented("Class::method", type(), false);`: reports as
/// above and answers `result`, the operation's fixed result, should the error function return. A reference
/// (`*this`) is answered as a reference.
template <class Result>
Result geNotImplemented(const char* method, int entityType, Result&& result) {
  geNotImplemented(method, entityType);
  return std::forward<Result>(result);
}
