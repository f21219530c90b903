/*
 * Ties a host call to the host current on its thread, and renders arguments as text for the
 * ledger. The constructor settles the host, the log entry and any injected fault; the other
 * methods only act on that state. Calls without a host end up in a process-wide atomic counter,
 * since they can come from several threads.
 */
#include "inprocess_host/CallGuard.h"

#include <atomic>
#include <cstdio>
#include <utility>

namespace tavik::inprocess {

namespace {
std::atomic<long> g_orphan_calls{0};
}  // namespace

long OrphanCalls() { return g_orphan_calls.load(); }

CallGuard::CallGuard(const char* name, std::string args, const std::string& subject)
    : name_(name), host_(InProcessHost::Current()) {
  if (host_ == nullptr) {
    ++g_orphan_calls;
    return;
  }
  // Outside the test policy nothing is logged and no fault is matched, so Answer merely passes its
  // code through and Note does nothing. Misuse still reaches the ledger.
  if (host_->Policy() != HostPolicy::TEST) return;
  logged_ = true;
  call_ = host_->HostLedger().Record(name, std::move(args));
  fault_ = host_->Faults().Match(name, subject);
}

// Reads host_ without a null check, so callers must first have returned on a null Host().
bool CallGuard::RefMatches(PF_ProgPtr ref) {
  if (ref == host_->EffectRef()) return true;
  Misuse("effect_ref is not this instance's");
  return false;
}

void CallGuard::Misuse(const std::string& what) {
  if (host_ != nullptr) host_->HostLedger().Violation(std::string(name_) + ": " + what);
}

A_long CallGuard::Answer(A_long code) {
  if (logged_) host_->HostLedger().SetResult(call_, code);
  return code;
}

void CallGuard::Note(const std::string& text) {
  if (logged_) host_->HostLedger().Annotate(call_, text);
}

std::string Quote(const char* text) {
  if (text == nullptr) return "null";
  std::string quoted = "\"";
  for (const char* c = text; *c != '\0'; ++c) {
    // Unsigned, so that bytes from 0x80 up do not turn negative where char is signed and get
    // escaped as control characters.
    const auto byte = static_cast<unsigned char>(*c);
    if (*c == '"' || *c == '\\') {
      quoted += '\\';
      quoted += *c;
    } else if (byte < 0x20) {
      char escaped[8];
      // A newline, byte 10, becomes the four characters \x0a, which keeps the text on one line.
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      quoted += escaped;
    } else {
      quoted += *c;
    }
  }
  return quoted + "\"";
}

std::string RectText(const PF_LRect& rect) {
  return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom) + ")";
}

}  // namespace tavik::inprocess
