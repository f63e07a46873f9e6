#include "foundation/context/GkGeNotImplemented.h"

#include <KvGe/GkError.h>

#include "foundation/context/GkGeContext.h"
#include "foundation/context/GkGeEntityTypeNames.h"

GkString GkGeNotImplementedAtErrorContext::description() const {
  // The message's "%s" takes narrow text, as the C library's wide formatting has it.
  const std::string text = GkString(gkErrorText(kGeNotImplemented)).toUtf8();
  return GkString::format(message_.c_str(), text.c_str());
}

int GkGeNotImplementedAtErrorContext::code() const noexcept { return kGeNotImplemented; }

GkError_GeNotImplemted::GkError_GeNotImplemted(const GkString& message)
    : GkError(new GkRxObjectImpl<GkGeNotImplementedAtErrorContext>(message)) {}

void geNotImplemented(const char* method, int entityType) {
  try {
    GkGeContext::gErrorFunc(kGeNotImplemented);
  } catch (const GkError& error) {
    if (error.code() != kGeNotImplemented) throw;
    // The message keeps a "%s" of its own at the front: the description puts the standard text there.
    const GkString message = GkString::format(L"%ls method %s for Ge type %ls", L"%s", method,
                                              geEntityTypeName(static_cast<unsigned>(entityType)).c_str());
    throw GkError_GeNotImplemted(message);
  }
}
