#pragma once

#include <KvGe/KvGeExport.h>

#include <exception>
#include <memory>
#include <string>

class GkErrorContext;
class GkString;

/// The one exception family of the geometry kernel. `code()` is one of the kernel's error codes:
/// 3 not implemented, 4 bad parameter range, 5 invalid input, 9 out of memory, 28 invalid index,
/// 144 invalid NURBS data, 147 singular matrix, 148 no intersection, 255 not initialised.
/// `what()` is the error's description in UTF-8. Copies share the error's context.
class KVGE_API GkError : public std::exception {
 public:
  /// An error that carries only its code; its description is the standard text for the code.
  explicit GkError(int code);
  /// Takes over one reference to `context`, which describes the error and gives its code. Not null.
  explicit GkError(GkErrorContext* context);
  GkError(const GkError& other) noexcept;
  GkError& operator=(const GkError& other) noexcept;
  ~GkError() override;

  int code() const noexcept;
  const char* what() const noexcept override;
  /// The context that describes this error; never null.
  const GkErrorContext* context() const noexcept { return context_; }

 private:
  GkErrorContext* context_;
  std::shared_ptr<const std::string> description_;
};

/// An index outside an array (code 28).
class KVGE_API GkError_InvalidIndex : public GkError {
 public:
  GkError_InvalidIndex();
};

/// An operation that the entity's class does not implement (code 3). The message names the method and the entity
/// type; its description is "Not implemented method <method> for Ge type <type>".
class KVGE_API GkError_GeNotImplemted : public GkError {
 public:
  /// `message` is a format whose first "%s" stands for the standard text of code 3.
  explicit GkError_GeNotImplemted(const GkString& message);
};
