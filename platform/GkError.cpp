/*
 * Pairs an error code's reference-counted context with a UTF-8 text built once, at construction.
 * Copies share both, so copying a thrown error allocates nothing. Each error object holds one
 * context reference, which its destructor gives back.
 */
#include <KvGe/GkError.h>

#include "platform/GkErrorContext.h"

namespace {
constexpr int kInvalidIndexCode = 28;
}

const wchar_t* gkErrorText(int code) noexcept {
  switch (code) {
    case 3:
      return L"Not implemented";
    case 4:
      return L"Bad parameter range";
    case 5:
      return L"Invalid input";
    case 9:
      return L"Out of memory";
    case 28:
      return L"Invalid index";
    case 144:
      return L"Invalid NURBS data";
    case 147:
      return L"Singular matrix";
    case 148:
      return L"No intersection";
    case 255:
      return L"Not initialized";
    default:
      return L"Unknown error";
  }
}

GkError::GkError(int code) : GkError(new GkRxObjectImpl<GkCodeErrorContext>(code)) {}

// Takes over one reference from the caller: nothing is added here, yet the destructor releases
// one.
GkError::GkError(GkErrorContext* context) : context_(context) {
  try {
    description_ = std::make_shared<const std::string>(context_->description().toUtf8());
  } catch (...) {
    // No destructor runs when this constructor throws, so the reference taken over must be dropped
    // here.
    context_->release();
    throw;
  }
}

GkError::GkError(const GkError& other) noexcept
    : std::exception(other), context_(other.context_), description_(other.description_) {
  context_->addRef();
}

GkError& GkError::operator=(const GkError& other) noexcept {
  if (this != &other) {
    other.context_->addRef();
    context_->release();
    context_ = other.context_;
    description_ = other.description_;
  }
  return *this;
}

GkError::~GkError() { context_->release(); }

int GkError::code() const noexcept { return context_->code(); }

// The pointer stays valid while some error still holds this text.
const char* GkError::what() const noexcept { return description_->c_str(); }

GkError_InvalidIndex::GkError_InvalidIndex() : GkError(kInvalidIndexCode) {}
