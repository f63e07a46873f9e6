/*
 * Routes each diagnostic line to one process-wide sink, standard error by default. A capture swaps
 * in a sink that appends to a shared, locked list, and puts the previous sink back when it ends.
 */
#include "platform/KvDiagnostics.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

void writeToStandardError(std::string_view line) {
  // A view need not end in a null character, so its length is passed as the precision.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::atomic<KvDiagnosticSink> gSink{&writeToStandardError};

std::mutex& capturedLock() {
  static std::mutex lock;
  return lock;
}
std::vector<std::string>& capturedLines() {
  static std::vector<std::string> lines;
  return lines;
}

void capture(std::string_view line) {
  const std::lock_guard guard(capturedLock());
  capturedLines().emplace_back(line);
}

}  // namespace

KvDiagnosticSink kvSetDiagnosticSink(KvDiagnosticSink sink) noexcept {
  // Null is replaced before the exchange, so `kvDiagnostic` can call the sink without a check.
  return gSink.exchange(sink ? sink : &writeToStandardError);
}

void kvDiagnostic(std::string_view line) noexcept {
  try {
    gSink.load()(line);
  } catch (...) {
    // A diagnostic never turns into a failure of the operation that reports it.
  }
}

void kvDebugOutput(std::string_view text) noexcept { kvDiagnostic(text); }

ScopedDiagnosticCapture::ScopedDiagnosticCapture() {
  {
    // The list is emptied before the sink is installed; the other order could erase a line just
    // captured.
    const std::lock_guard guard(capturedLock());
    capturedLines().clear();
  }
  previous_ = kvSetDiagnosticSink(&capture);
}

ScopedDiagnosticCapture::~ScopedDiagnosticCapture() { kvSetDiagnosticSink(previous_); }

std::vector<std::string> ScopedDiagnosticCapture::lines() const {
  const std::lock_guard guard(capturedLock());
  return capturedLines();
}
