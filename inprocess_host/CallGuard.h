// The common start of every host callback: find the host serving the calling thread, log the call
// in its ledger and see whether an injected fault fires (the test policy only). Internal to the
// in-process host.
#pragma once

#include <optional>
#include <string>

#include "TavikHostApi.h"
#include "inprocess_host/FaultPlan.h"
#include "inprocess_host/InProcessHost.h"

namespace tavik::inprocess {

class CallGuard {
 public:
  CallGuard(const char* name, std::string args, const std::string& subject = {});

  // Null when the calling thread is not serving a command: the call is then only counted.
  InProcessHost* Host() const { return host_; }
  bool Fails() const { return fault_ && fault_->kind == FaultKind::FAIL; }
  bool HandsBackNull() const { return fault_ && fault_->kind == FaultKind::NULL_RESULT; }
  A_long FaultCode() const { return fault_ ? fault_->code : PF_Err_NONE; }

  // False, with a violation, when `ref` is not the instance reference of this host.
  bool RefMatches(PF_ProgPtr ref);
  // Records a misuse of this call as a violation.
  void Misuse(const std::string& what);
  // Logs the answer and returns it.
  A_long Answer(A_long code);
  // Logs what the call hands back.
  void Note(const std::string& text);

 private:
  const char* name_;
  InProcessHost* host_;
  bool logged_ = false;
  std::size_t call_ = 0;
  std::optional<Fault> fault_;
};

// Host calls made from a thread that was serving no command, since the process started.
long OrphanCalls();

// A readable, single-line rendering of a string argument.
std::string Quote(const char* text);
std::string RectText(const PF_LRect& rect);

}  // namespace tavik::inprocess
